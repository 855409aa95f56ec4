#include "platform/export/gst/gstencoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gst/app/gstappsrc.h>
#include <gst/video/video.h>

#include "platform/export/gst/bt709.h"
#include "platform/export/gst/gstcommon.h"

namespace {
bool hasfactory(const char *name) {
  GstElementFactory *factory = gst_element_factory_find(name);
  if (!factory)
    return false;
  gst_object_unref(factory);
  return true;
}

// Quality, not a bit rate, sets each picture's cost: a held picture then
// costs next to nothing, and a detailed one as much as it needs.
// x264's constant rate factor, under a bit rate (in kbit/s, x264's VBV
// ceiling, 2 Mbit/s unless set: it starved every key frame of a photo) only
// the busiest frames reach.
constexpr int x264quality = 20;
// vp9's quality level, under a bit rate only the busiest frames reach.
constexpr int vp9quality = 24;
// The finest quantizer vp9 may pick. A held picture is one frame lasting
// seconds, whose bit budget the rate control spends on ever finer key
// frames: each forced key frame of a long show came out finer than the one
// before, up to the budget's cap (650 KB each), where a key frame at this
// floor costs an eighth of that and looks the same (a held frame's SSIM
// against the painted frame 0.983 to 0.987 either way).
constexpr int vp9finest = 6;
// A key frame at least this often, so that a player seeks anywhere quickly.
constexpr int keyframeseconds = 2;

// The pipeline for a container, or an error naming what is missing.
// The pipeline for a container, or an error naming what is missing.
std::string pipelinetext(const std::string &extension, QSize size, int fps, QString &error) {
  const auto need = [&error](const char *name) {
    if (!hasfactory(name) && error.isEmpty())
      error = QStringLiteral("GStreamer の要素 %1 がありません（プラグインを入れてください）")
                  .arg(QString::fromLatin1(name));
  };
  for (const char *name : {"appsrc", "queue", "audioconvert", "audioresample", "filesink"})
    need(name);
  // The pictures come converted (bt709.h), and the file says how.
  const std::string video = "appsrc name=video ! queue ! ";
  // The encoded sound waits at the muxer for pictures the video encoder
  // still holds: held pictures span seconds each.
  const std::string audio = "appsrc name=audio ! queue ! audioconvert ! audioresample ! ";
  const std::string muxqueue = " ! queue max-size-buffers=0 max-size-bytes=0 "
                               "max-size-time=300000000000 ! ";
  const std::string keyframes = std::to_string(fps * keyframeseconds);
  const int pixels = size.width() * size.height();
  if (extension == "mp4") {
    need("x264enc");
    need("mp4mux");
    need("h264parse");
    const char *aac = hasfactory("avenc_aac") ? "avenc_aac" : "voaacenc";
    need(aac);
    // Each frame out as it goes in, without B-frames: a frame's decoding
    // time is then its showing time, so MP4 (which takes each frame's
    // length from the decoding times) keeps a held picture's length, and a
    // key frame asked for is never dropped as one still on its way.
    return video + "x264enc speed-preset=veryfast tune=zerolatency pass=qual quantizer=" +
           std::to_string(x264quality) +
           " bitrate=" + std::to_string(std::clamp(pixels / 100, 4000, 100000)) +
           " key-int-max=" + keyframes + " ! video/x-h264,profile=high ! h264parse" + muxqueue +
           "mp4mux name=mux ! filesink name=sink " + audio + aac + " bitrate=192000" + muxqueue +
           "mux.";
  }
  if (extension == "webm") {
    need("vp9enc");
    need("webmmux");
    need("opusenc");
    // No queue before vp9: the source's own thread already feeds the
    // encoder, and each picture queued there is 3 MB more at the peak,
    // where libvpx's fixed buffers (a 100 MB token buffer, cleared, at
    // 1080p) leave the least room.
    return "appsrc name=video ! "
           "vp9enc name=vp9 deadline=1 cpu-used=8 threads=2 row-mt=true lag-in-frames=0 "
           "end-usage=cq cq-level=" +
           std::to_string(vp9quality) + " min-quantizer=" + std::to_string(vp9finest) +
           " target-bitrate=" + std::to_string(std::clamp(pixels * 4, 2000000, 80000000)) +
           " keyframe-max-dist=" + keyframes + muxqueue + "webmmux name=mux ! filesink name=sink " +
           audio + "opusenc bitrate=128000" + muxqueue + "mux.";
  }
  error = QStringLiteral("動画の形式は拡張子 .mp4 か .webm で選んでください");
  return {};
}

GstClockTime frametime(std::int64_t f, int fps) {
  return gst_util_uint64_scale(guint64(f), GST_SECOND, guint64(fps));
}

// The WebM muxer writes a frame longer than the track's frame length as a
// block group with its duration but without a reference, which a Matroska
// reader takes for a key frame: a player seeking into a held picture then
// starts decoding there and misses the frames it refers to. Without its
// duration a frame is a simple block, flagged key or not, and lasts until
// the next; the last frame sent is one frame long and keeps its own.
GstPadProbeReturn droplongduration(GstPad *, GstPadProbeInfo *info, gpointer oneframe) {
  GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  const auto frame = GstClockTime(reinterpret_cast<std::uintptr_t>(oneframe));
  if (GST_BUFFER_DURATION_IS_VALID(buffer) && GST_BUFFER_DURATION(buffer) > frame + frame / 2) {
    buffer = gst_buffer_make_writable(buffer);
    GST_BUFFER_DURATION(buffer) = GST_CLOCK_TIME_NONE;
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
  }
  return GST_PAD_PROBE_OK;
}

// Stamps a buffer as frames from..to.
void stamp(GstBuffer *buffer, std::int64_t from, std::int64_t to, int fps) {
  GST_BUFFER_PTS(buffer) = frametime(from, fps);
  GST_BUFFER_DURATION(buffer) = frametime(to, fps) - frametime(from, fps);
}

class GstEncoder : public VideoEncoder {
public:
  ~GstEncoder() override {
    dropheld();
    if (pipeline_)
      gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
  }

  QString check(const std::string &extension, QSize size) override {
    initgstreamer();
    QString error;
    pipelinetext(extension, size, videofps, error);
    return error;
  }

  QString start(const std::string &extension, QSize size, int fps,
                const std::string &path) override {
    initgstreamer();
    fps_ = fps;
    keyframes_ = std::int64_t(fps) * keyframeseconds;
    QString error;
    const std::string text = pipelinetext(extension, size, fps, error);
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
    if (GstPtr vp9{gst_bin_get_by_name(GST_BIN(pipeline_.get()), "vp9")}) {
      GstPad *out = gst_element_get_static_pad(vp9.get(), "src");
      gst_pad_add_probe(out, GST_PAD_PROBE_TYPE_BUFFER, droplongduration,
                        reinterpret_cast<gpointer>(std::uintptr_t(frametime(1, fps))), nullptr);
      gst_object_unref(out);
    }
    bus_.reset(gst_element_get_bus(pipeline_.get()));
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
      return buserror(QStringLiteral("動画の書き出しを始められません"));
    return {};
  }

  bool push(const QImage &picture, const std::vector<std::int16_t> &sound,
            std::int64_t frame) override {
    if (!hold(picture, frame) && !sendheld(frame))
      return false;
    if (!held_)
      keep(picture, frame);
    if (!push(audio_.get(), soundbuffer(sound, frame), 1 << 20))
      return false;
    if (GstMessage *m = gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR)) {
      error_ = takeerror(m);
      return false;
    }
    return true;
  }

  QString error() override { return error_; }

  QString finish() override {
    // The muxer gives the file's last frame one frame's length, whatever
    // its own: a held picture at the end ends with a frame of its own.
    if (held_ && heldto_ - heldfrom_ > 1) {
      GstBuffer *last = gst_buffer_copy(held_);
      if (!sendheld(heldto_ - 1)) {
        gst_buffer_unref(last);
        return error_;
      }
      held_ = last;
      heldfrom_ = heldto_ - 1;
    }
    if (held_ && !sendheld(heldto_))
      return error_;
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
  // A picture that stays the same is sent once, as one frame lasting as
  // long as it stays (the containers keep each frame's time): the encoder
  // has nothing to do for a held picture. It is cut where a key frame is
  // due, so a player seeking into a long hold finds one near.
  // Whether picture continues the held one as frame f.
  bool hold(const QImage &picture, std::int64_t frame) {
    // The held picture is a key frame when one is due where it starts.
    const std::int64_t due = heldfrom_ >= nextkey_ ? heldfrom_ + keyframes_ : nextkey_;
    if (!held_ || frame >= due || frame != heldto_)
      return false;
    const bool same =
        picture.cacheKey() == heldpicture_.cacheKey() ||
        (picture.size() == heldpicture_.size() && picture.format() == heldpicture_.format() &&
         std::memcmp(picture.constBits(), heldpicture_.constBits(),
                     std::size_t(picture.sizeInBytes())) == 0);
    if (same)
      heldto_ = frame + 1;
    return same;
  }

  // Sends the held picture as the frames up to frame f.
  bool sendheld(std::int64_t frame) {
    if (!held_)
      return true;
    GstBuffer *buffer = held_;
    held_ = nullptr;
    if (heldfrom_ >= nextkey_) {
      // A key frame for this picture: the request goes in right before it,
      // once the source has passed on the pictures before.
      if (!drain(video_.get()))
        return false;
      const GstClockTime at = frametime(heldfrom_, fps_);
      gst_element_send_event(video_.get(), gst_video_event_new_downstream_force_key_unit(
                                               at, at, GST_CLOCK_TIME_NONE, TRUE, 0));
      nextkey_ = heldfrom_ + keyframes_;
    }
    stamp(buffer, heldfrom_, frame, fps_);
    return push(video_.get(), buffer, framebytes_ * 2);
  }

  // The picture as I420, kept (a shallow copy) to tell the next one by.
  void keep(const QImage &picture, std::int64_t frame) {
    heldpicture_ =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    framebytes_ = info_.size;
    held_ = gst_buffer_new_allocate(nullptr, info_.size, nullptr);
    GstMapInfo map;
    if (gst_buffer_map(held_, &map, GST_MAP_WRITE)) {
      bt709(heldpicture_, I420Planes{map.data + info_.offset[0], map.data + info_.offset[1],
                                     map.data + info_.offset[2], info_.stride[0], info_.stride[1]});
      gst_buffer_unmap(held_, &map);
    }
    heldfrom_ = frame;
    heldto_ = frame + 1;
  }

  void dropheld() {
    if (held_)
      gst_buffer_unref(held_);
    held_ = nullptr;
  }

  void setupsources(QSize size) {
    gst_video_info_set_format(&info_, GST_VIDEO_FORMAT_I420, guint(size.width()),
                              guint(size.height()));
    GstCaps *videocaps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT, size.width(), "height",
        G_TYPE_INT, size.height(), "framerate", GST_TYPE_FRACTION, fps_, 1, "pixel-aspect-ratio",
        GST_TYPE_FRACTION, 1, 1, "colorimetry", G_TYPE_STRING, "bt709", "chroma-site",
        G_TYPE_STRING, "jpeg", nullptr);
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
    if (!drain(source, waiting)) {
      gst_buffer_unref(buffer);
      return false;
    }
    if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) == GST_FLOW_OK)
      return true;
    error_ = buserror(QStringLiteral("動画の書き出しが止まりました"));
    return false;
  }

  // Waits until no more than waiting bytes wait in the source.
  bool drain(GstElement *source, guint64 waiting = 0) {
    while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) > waiting) {
      if (GstMessage *m =
              gst_bus_timed_pop_filtered(bus_.get(), GST_MSECOND * 2, GST_MESSAGE_ERROR)) {
        error_ = takeerror(m);
        return false;
      }
    }
    return true;
  }

  GstBuffer *soundbuffer(const std::vector<std::int16_t> &sound, std::int64_t f) const {
    const gsize bytes = sound.size() * sizeof(std::int16_t);
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, sound.data(), bytes);
    stamp(buffer, f, f + 1, fps_);
    return buffer;
  }

  GstPtr pipeline_, video_, audio_;
  BusPtr bus_;
  QString error_;
  int fps_ = videofps;
  std::int64_t keyframes_ = 0;
  guint64 framebytes_ = 0;
  // The picture not sent yet: frames heldfrom_..heldto_ show it.
  GstBuffer *held_ = nullptr;
  QImage heldpicture_;
  GstVideoInfo info_{};
  std::int64_t heldfrom_ = 0, heldto_ = 0;
  std::int64_t nextkey_ = 0; // the first frame a key frame is due at
};
} // namespace

std::unique_ptr<VideoEncoder> gstmakeencoder() {
  return std::make_unique<GstEncoder>();
}
