// What the module's parts share: GStreamer started once, references owned.
#pragma once

#include <QString>
#include <gst/gst.h>
#include <memory>
#include <mutex>

inline void initgstreamer() {
  static std::once_flag once;
  std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// Owns a GStreamer object reference.
struct Unref {
  void operator()(gpointer object) const { gst_object_unref(object); }
};
using GstPtr = std::unique_ptr<GstElement, Unref>;
using BusPtr = std::unique_ptr<GstBus, Unref>;

// The text of an error message, which it frees.
inline QString takeerror(GstMessage *message) {
  GError *error = nullptr;
  gst_message_parse_error(message, &error, nullptr);
  QString text = QString::fromUtf8(error ? error->message : "GStreamer error");
  g_clear_error(&error);
  gst_message_unref(message);
  return text;
}
