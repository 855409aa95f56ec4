// The GStreamer module (platform/gst/gstmodule.h), loaded the first time the
// video export needs it and kept for the whole run.
#pragma once

#include <QString>

struct GstModule;

// Null when the module cannot be loaded; gstmoduleerror() then tells why.
const GstModule *gstmodule();
QString gstmoduleerror();
