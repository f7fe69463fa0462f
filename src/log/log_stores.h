#pragma once
// The program's two log stores in one record. The main window creates and owns them (tests put
// their own in); both are null until then, and writers skip logging while a store is null.

namespace pellor {

class TEventLog;
class TDataLog;

struct TLogStores
{
    TEventLog* EventLog = nullptr;
    TDataLog* DataLog = nullptr;
};

inline TLogStores LogStores;

// The names every writer uses; each is a field of LogStores.
inline TEventLog*& EventLog = LogStores.EventLog;
inline TDataLog*& DataLog = LogStores.DataLog;

} // namespace pellor
