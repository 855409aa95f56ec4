// The video export's encoding pipeline: appsrc for pictures and sound, the
// container's encoders and muxer, a file.
#pragma once

#include "platform/export/gst/gstmodule.h"

std::unique_ptr<VideoEncoder> gstmakeencoder();
