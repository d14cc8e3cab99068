// The four snapshots a spectator receives when it joins a hand in progress.
#include "connection/dispatcher.h"

namespace jc {

void OnSnapshot(const MsgRec&) {}

} // namespace jc
