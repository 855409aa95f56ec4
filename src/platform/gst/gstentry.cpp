// The module's entry point: its table of what it offers.
#include <QtGlobal>

#include "platform/gst/gstencoder.h"
#include "platform/gst/gstmodule.h"
#include "platform/gst/gstmovie.h"
#include "platform/gst/gstsound.h"

extern "C" Q_DECL_EXPORT const GstModule *quillane_gstmodule();
const GstModule *quillane_gstmodule() {
  static const GstModule module{gstmakeencoder, gstmakemovie, gstdecodesound, gstprobemovie};
  return &module;
}
