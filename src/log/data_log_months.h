#pragma once
// The month files of the data log in the record folder, as the deletion dialog lists and
// deletes them. Other files of the folder (EventLog.dat, TreeNode.dat) never qualify.
#include <string>
#include <vector>

namespace pellor {

// Names without ".dat" of the files "DataLog*.dat" in dir, sorted by name. Empty when the
// folder is missing or cannot be read.
std::vector<std::string> ListDataLogMonths(const std::string& dir);

// Deletes dir/name.dat. Empty on success or when the file is already gone; otherwise why it
// could not be deleted.
std::string DeleteDataLogMonth(const std::string& dir, const std::string& name);

} // namespace pellor
