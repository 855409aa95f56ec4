#include "platform/export/gst/gstsound.h"

#include <QFileInfo>
#include <atomic>
#include <gst/app/gstappsink.h>

#include "platform/export/gst/gstcommon.h"
#include "platform/export/gst/gstmodule.h"

namespace {
struct DecodeLinks {
  GstElement *pipeline = nullptr;
  GstElement *convert = nullptr;
  std::atomic<bool> allpads{false}; // the decoder has shown every stream
};

void onallpads(GstElement *, gpointer data) {
  static_cast<DecodeLinks *>(data)->allpads = true;
}

void ondecodedpad(GstElement *, GstPad *pad, gpointer data) {
  auto *links = static_cast<DecodeLinks *>(data);
  GstCaps *caps = gst_pad_get_current_caps(pad);
  if (!caps)
    caps = gst_pad_query_caps(pad, nullptr);
  const gchar *kind = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  const bool audio = g_str_has_prefix(kind, "audio/");
  gst_caps_unref(caps);
  GstPad *sink = gst_element_get_static_pad(links->convert, "sink");
  if (audio && !gst_pad_is_linked(sink)) {
    gst_pad_link(pad, sink);
  } else {
    // A movie's picture, or a second sound track: taken and dropped.
    GstElement *drop = gst_element_factory_make("fakesink", nullptr);
    g_object_set(drop, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(links->pipeline), drop);
    gst_element_sync_state_with_parent(drop);
    GstPad *dropsink = gst_element_get_static_pad(drop, "sink");
    gst_pad_link(pad, dropsink);
    gst_object_unref(dropsink);
  }
  gst_object_unref(sink);
}

} // namespace

std::optional<std::vector<std::int16_t>> gstdecodesound(const std::string &nativepath) {
  initgstreamer();
  if (!QFileInfo(QString::fromStdString(nativepath)).isFile())
    return std::nullopt;
  GError *error = nullptr;
  gchar *uri = gst_filename_to_uri(nativepath.c_str(), &error);
  if (!uri) {
    g_clear_error(&error);
    return std::nullopt;
  }
  GstPtr pipeline(gst_pipeline_new(nullptr));
  GstElement *decode = gst_element_factory_make("uridecodebin", nullptr);
  GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
  GstElement *resample = gst_element_factory_make("audioresample", nullptr);
  GstElement *sink = gst_element_factory_make("appsink", nullptr);
  if (!decode || !convert || !resample || !sink) {
    g_free(uri);
    return std::nullopt;
  }
  g_object_set(decode, "uri", uri, nullptr);
  g_free(uri);
  GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                                      G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT,
                                      videoaudiorate, "channels", G_TYPE_INT, 2, nullptr);
  g_object_set(sink, "caps", caps, "sync", FALSE, nullptr);
  gst_caps_unref(caps);
  gst_bin_add_many(GST_BIN(pipeline.get()), decode, convert, resample, sink, nullptr);
  gst_element_link_many(convert, resample, sink, nullptr);
  DecodeLinks links;
  links.pipeline = pipeline.get();
  links.convert = convert;
  g_signal_connect(decode, "pad-added", G_CALLBACK(ondecodedpad), &links);
  g_signal_connect(decode, "no-more-pads", G_CALLBACK(onallpads), &links);
  GstPad *convertsink = gst_element_get_static_pad(convert, "sink");

  std::vector<std::int16_t> pcm;
  bool ok = gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
  GstBus *bus = gst_element_get_bus(pipeline.get());
  int idle = 0;
  while (ok) {
    if (GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), GST_SECOND / 10)) {
      idle = 0;
      GstBuffer *buffer = gst_sample_get_buffer(sample);
      GstMapInfo map;
      if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto *samples = reinterpret_cast<const std::int16_t *>(map.data);
        pcm.insert(pcm.end(), samples, samples + map.size / 2);
        gst_buffer_unmap(buffer, &map);
      }
      gst_sample_unref(sample);
      continue;
    }
    if (gst_app_sink_is_eos(GST_APP_SINK(sink)))
      break;
    if (GstMessage *m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
      gst_message_unref(m);
      ok = false;
    }
    // A file without sound (a silent movie) never reaches the sink.
    if ((links.allpads && !gst_pad_is_linked(convertsink)) || ++idle > 100)
      ok = false;
  }
  gst_object_unref(convertsink);
  gst_object_unref(bus);
  gst_element_set_state(pipeline.get(), GST_STATE_NULL);
  if (!ok || pcm.empty())
    return std::nullopt;
  return pcm;
}
