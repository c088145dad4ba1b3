#pragma once
// The daemon reports when each text begins, ends or is cancelled; the
// helper turns these into frames and the benchmark times them.
#include <speech-dispatcher/libspeechd.h>

namespace zb::helper {

// `onNotice` runs on libspeechd's own thread, once per notice.
inline void ReportBeginEndCancel(SPDConnection* connection, SPDCallback onNotice) {
  connection->callback_begin = onNotice;
  connection->callback_end = onNotice;
  connection->callback_cancel = onNotice;
  spd_set_notification_on(connection, SPD_BEGIN);
  spd_set_notification_on(connection, SPD_END);
  spd_set_notification_on(connection, SPD_CANCEL);
}

}  // namespace zb::helper
