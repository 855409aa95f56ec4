// The module's entry point: its table of what it offers.
#include <QtGlobal>

#include "platform/export/gst/gstencoder.h"
#include "platform/export/gst/gstmodule.h"
#include "platform/export/gst/gstmovie.h"
#include "platform/export/gst/gstsound.h"

extern "C" Q_DECL_EXPORT const GstModule *quillane_gstmodule();
const GstModule *quillane_gstmodule() {
  static const GstModule module{gstmakeencoder, gstmakemovie, gstdecodesound, gstprobemovie,
                                gstmakesoundstream};
  return &module;
}
