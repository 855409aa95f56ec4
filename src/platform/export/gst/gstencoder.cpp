#include "platform/export/gst/gstencoder.h"

#include <algorithm>
#include <gst/app/gstappsrc.h>

#include "platform/export/gst/gstcommon.h"

namespace {
bool hasfactory(const char *name) {
  GstElementFactory *factory = gst_element_factory_find(name);
  if (!factory)
    return false;
  gst_object_unref(factory);
  return true;
}

// The pipeline for a container, or an error naming what is missing.
std::string pipelinetext(const std::string &extension, QSize size, QString &error) {
  const auto need = [&error](const char *name) {
    if (!hasfactory(name) && error.isEmpty())
      error = QStringLiteral("GStreamer の要素 %1 がありません（プラグインを入れてください）")
                  .arg(QString::fromLatin1(name));
  };
  for (const char *name :
       {"appsrc", "queue", "videoconvert", "audioconvert", "audioresample", "filesink"})
    need(name);
  const std::string video = "appsrc name=video ! queue ! videoconvert n-threads=2 ! ";
  const std::string audio = "appsrc name=audio ! queue ! audioconvert ! audioresample ! ";
  const int pixels = size.width() * size.height();
  if (extension == "mp4") {
    need("x264enc");
    need("mp4mux");
    need("h264parse");
    const char *aac = hasfactory("avenc_aac") ? "avenc_aac" : "voaacenc";
    need(aac);
    return video + "x264enc speed-preset=veryfast key-int-max=300 bitrate=" +
           std::to_string(std::clamp(pixels / 400, 1500, 40000)) +
           " ! video/x-h264,profile=high ! h264parse ! queue ! mp4mux name=mux ! filesink "
           "name=sink " +
           audio + aac + " bitrate=192000 ! queue ! mux.";
  }
  if (extension == "webm") {
    need("vp9enc");
    need("webmmux");
    need("opusenc");
    return video +
           "vp9enc deadline=1 cpu-used=8 threads=2 row-mt=true lag-in-frames=0 "
           "keyframe-max-dist=300 "
           "end-usage=vbr target-bitrate=" +
           std::to_string(std::clamp(pixels * 2, 1000000, 40000000)) +
           " ! queue ! webmmux name=mux ! filesink name=sink " + audio +
           "opusenc bitrate=128000 ! queue ! mux.";
  }
  error = QStringLiteral("動画の形式は拡張子 .mp4 か .webm で選んでください");
  return {};
}

void stamp(GstBuffer *buffer, std::int64_t f, int fps) {
  const GstClockTime at = gst_util_uint64_scale(guint64(f), GST_SECOND, guint64(fps));
  GST_BUFFER_PTS(buffer) = at;
  GST_BUFFER_DURATION(buffer) =
      gst_util_uint64_scale(guint64(f + 1), GST_SECOND, guint64(fps)) - at;
}

class GstEncoder : public VideoEncoder {
public:
  ~GstEncoder() override {
    if (pipeline_)
      gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
  }

  QString check(const std::string &extension, QSize size) override {
    initgstreamer();
    QString error;
    pipelinetext(extension, size, error);
    return error;
  }

  QString start(const std::string &extension, QSize size, int fps,
                const std::string &path) override {
    initgstreamer();
    fps_ = fps;
    QString error;
    const std::string text = pipelinetext(extension, size, error);
    if (!error.isEmpty())
      return error;
    GError *parseerror = nullptr;
    pipeline_.reset(gst_parse_launch(text.c_str(), &parseerror));
    if (parseerror) {
      const QString message = QString::fromUtf8(parseerror->message);
      g_clear_error(&parseerror);
      return message;
    }
    GstPtr sink(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "sink"));
    g_object_set(sink.get(), "location", path.c_str(), nullptr);
    video_.reset(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "video"));
    audio_.reset(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "audio"));
    setupsources(size);
    bus_.reset(gst_element_get_bus(pipeline_.get()));
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
      return buserror(QStringLiteral("動画の書き出しを始められません"));
    return {};
  }

  bool push(const QImage &picture, const std::vector<std::int16_t> &sound,
            std::int64_t frame) override {
    const guint64 framebytes = guint64(picture.sizeInBytes());
    if (!push(video_.get(), picturebuffer(picture, frame), framebytes * 2) ||
        !push(audio_.get(), soundbuffer(sound, frame), 1 << 20))
      return false;
    if (GstMessage *m = gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR)) {
      error_ = takeerror(m);
      return false;
    }
    return true;
  }

  QString error() override { return error_; }

  QString finish() override {
    gst_app_src_end_of_stream(GST_APP_SRC(video_.get()));
    gst_app_src_end_of_stream(GST_APP_SRC(audio_.get()));
    GstMessage *m = gst_bus_timed_pop_filtered(bus_.get(), GST_CLOCK_TIME_NONE,
                                               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR)
      return takeerror(m);
    if (m)
      gst_message_unref(m);
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    return {};
  }

private:
  void setupsources(QSize size) {
    GstCaps *videocaps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, size.width(), "height",
        G_TYPE_INT, size.height(), "framerate", GST_TYPE_FRACTION, fps_, 1, "pixel-aspect-ratio",
        GST_TYPE_FRACTION, 1, 1, nullptr);
    GstCaps *audiocaps = gst_caps_new_simple(
        "audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
        "rate", G_TYPE_INT, videoaudiorate, "channels", G_TYPE_INT, 2, nullptr);
    g_object_set(video_.get(), "caps", videocaps, "format", GST_FORMAT_TIME, nullptr);
    g_object_set(audio_.get(), "caps", audiocaps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(videocaps);
    gst_caps_unref(audiocaps);
  }

  QString buserror(const QString &fallback) {
    if (GstMessage *m = gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR))
      return takeerror(m);
    return fallback;
  }

  // Waits while the encoder is behind, so that a few frames at most wait in
  // memory; an error downstream ends the wait (a blocking push would wait
  // for ever on a pipeline that stopped).
  bool push(GstElement *source, GstBuffer *buffer, guint64 waiting) {
    while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) > waiting) {
      if (GstMessage *m =
              gst_bus_timed_pop_filtered(bus_.get(), GST_MSECOND * 2, GST_MESSAGE_ERROR)) {
        gst_buffer_unref(buffer);
        error_ = takeerror(m);
        return false;
      }
    }
    if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) == GST_FLOW_OK)
      return true;
    error_ = buserror(QStringLiteral("動画の書き出しが止まりました"));
    return false;
  }

  GstBuffer *picturebuffer(const QImage &picture, std::int64_t f) const {
    const gsize bytes = gsize(picture.sizeInBytes());
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, picture.constBits(), bytes);
    stamp(buffer, f, fps_);
    return buffer;
  }

  GstBuffer *soundbuffer(const std::vector<std::int16_t> &sound, std::int64_t f) const {
    const gsize bytes = sound.size() * sizeof(std::int16_t);
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, sound.data(), bytes);
    stamp(buffer, f, fps_);
    return buffer;
  }

  GstPtr pipeline_, video_, audio_;
  int fps_ = videofps;
  BusPtr bus_;
  QString error_;
};
} // namespace

std::unique_ptr<VideoEncoder> gstmakeencoder() {
  return std::make_unique<GstEncoder>();
}
