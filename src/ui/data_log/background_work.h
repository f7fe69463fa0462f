#pragma once
// Runs a long piece of work (reading or sorting a big month) on a worker thread while the
// window stays responsive; after a short moment a progress box with a cancel button appears.
// Input still reaches the windows meanwhile: callers ignore their own commands while it runs.
#include <QString>
#include <functional>

#include "log/data_log_rows.h"

class QWidget;

namespace pellor {

// Returns when the work has finished, on the calling thread's event loop. The work reads
// progress.Cancel and fills progress.Done and Total; the cancel button sets Cancel.
void RunInBackground(QWidget* parent, const QString& label, const QString& cancelText,
                     DataLogProgress& progress, const std::function<void()>& work);

} // namespace pellor
