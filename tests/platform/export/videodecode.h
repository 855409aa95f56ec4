// Reading an exported video back: GStreamer's discoverer for what the file
// holds, a decoder for its pictures and the loudness of its sound.
#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/export/gst/gstmodule.h"

inline void runpipeline(const std::string &text) {
  GError *error = nullptr;
  GstElement *p = gst_parse_launch(text.c_str(), &error);
  ASSERT_EQ(error, nullptr) << error->message;
  gst_element_set_state(p, GST_STATE_PLAYING);
  GstBus *bus = gst_element_get_bus(p);
  GstMessage *m = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND,
                                             GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GST_MESSAGE_TYPE(m), GST_MESSAGE_EOS);
  gst_message_unref(m);
  gst_object_unref(bus);
  gst_element_set_state(p, GST_STATE_NULL);
  gst_object_unref(p);
}

struct Discovered {
  double seconds = 0;
  int width = 0, height = 0;
  int audiostreams = 0, videostreams = 0;
};

inline Discovered discover(const std::string &path) {
  Discovered d;
  GError *error = nullptr;
  GstDiscoverer *discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
  gchar *uri = gst_filename_to_uri(path.c_str(), nullptr);
  GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri, &error);
  g_free(uri);
  if (!info) {
    ADD_FAILURE() << (error ? error->message : "no information");
    g_clear_error(&error);
    gst_object_unref(discoverer);
    return d;
  }
  d.seconds = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
  GList *videos = gst_discoverer_info_get_video_streams(info);
  GList *audios = gst_discoverer_info_get_audio_streams(info);
  d.videostreams = int(g_list_length(videos));
  d.audiostreams = int(g_list_length(audios));
  if (videos) {
    auto *v = GST_DISCOVERER_VIDEO_INFO(videos->data);
    d.width = int(gst_discoverer_video_info_get_width(v));
    d.height = int(gst_discoverer_video_info_get_height(v));
  }
  gst_discoverer_stream_info_list_free(videos);
  gst_discoverer_stream_info_list_free(audios);
  gst_discoverer_info_unref(info);
  g_clear_error(&error);
  gst_object_unref(discoverer);
  return d;
}

// The decoded video frames at the given times, and the loudest sample of
// each tenth of a second of the sound.
struct Decoded {
  std::map<int, QImage> frames; // by video frame number (at the file's rate)
  int count = 0;                // the frames the file holds
  std::vector<int> peaks;       // per tenth of a second
};

inline Decoded decode(const std::string &path, const std::vector<int> &wanted, int fps = videofps) {
  Decoded d;
  // A held picture is one frame of seconds, and the decoder takes a few
  // frames before it gives the first: the sound of all that time waits.
  const std::string unbounded = "queue max-size-buffers=0 max-size-bytes=0 max-size-time=0";
  const std::string text = "filesrc location=\"" + path + "\" ! decodebin name=d d. ! " +
                           unbounded +
                           " ! videoconvert ! video/x-raw,format=BGRx ! appsink name=v sync=false "
                           "d. ! " +
                           unbounded +
                           " ! audioconvert ! audio/x-raw,format=S16LE,channels=1,"
                           "rate=48000 ! appsink name=a sync=false";
  GstElement *p = gst_parse_launch(text.c_str(), nullptr);
  GstElement *video = gst_bin_get_by_name(GST_BIN(p), "v");
  GstElement *audio = gst_bin_get_by_name(GST_BIN(p), "a");
  gst_element_set_state(p, GST_STATE_PLAYING);
  bool videoeos = false, audioeos = false;
  std::int64_t audiosample = 0;
  // The last picture decoded, shown from frame heldfrom on.
  GstSample *held = nullptr;
  int heldfrom = 0;
  GstClockTime first = GST_CLOCK_TIME_NONE;
  const auto keep = [&](GstSample *s, int from, int to) {
    for (const int frame : wanted) {
      if (frame < from || frame >= to)
        continue;
      GstStructure *st = gst_caps_get_structure(gst_sample_get_caps(s), 0);
      int w = 0, h = 0;
      gst_structure_get_int(st, "width", &w);
      gst_structure_get_int(st, "height", &h);
      GstMapInfo map;
      GstBuffer *b = gst_sample_get_buffer(s);
      gst_buffer_map(b, &map, GST_MAP_READ);
      d.frames[frame] = QImage(map.data, w, h, w * 4, QImage::Format_RGB32).copy();
      gst_buffer_unmap(b, &map);
    }
    gst_sample_unref(s);
  };
  while (!videoeos || !audioeos) {
    if (!videoeos) {
      if (GstSample *s = gst_app_sink_try_pull_sample(GST_APP_SINK(video), GST_MSECOND * 10)) {
        // A held picture is one frame lasting until the next: it is every
        // video frame whose time falls before the next one's. Times count
        // from the first picture's (the decoder may start them late).
        const GstClockTime pts = GST_BUFFER_PTS(gst_sample_get_buffer(s));
        if (first == GST_CLOCK_TIME_NONE)
          first = pts;
        const int from = int(gst_util_uint64_scale_round(pts - first, guint64(fps), GST_SECOND));
        if (held)
          keep(held, heldfrom, from);
        held = s;
        heldfrom = from;
        ++d.count;
      } else {
        videoeos = gst_app_sink_is_eos(GST_APP_SINK(video));
        if (videoeos && held) {
          keep(held, heldfrom, std::numeric_limits<int>::max());
          held = nullptr;
        }
      }
    }
    if (!audioeos) {
      if (GstSample *s = gst_app_sink_try_pull_sample(GST_APP_SINK(audio), GST_MSECOND * 10)) {
        GstBuffer *b = gst_sample_get_buffer(s);
        GstMapInfo map;
        gst_buffer_map(b, &map, GST_MAP_READ);
        const auto *v = reinterpret_cast<const std::int16_t *>(map.data);
        for (std::size_t i = 0; i < map.size / 2; ++i, ++audiosample) {
          const auto tenth = std::size_t(audiosample / 4800);
          if (d.peaks.size() <= tenth)
            d.peaks.resize(tenth + 1, 0);
          d.peaks[tenth] = std::max(d.peaks[tenth], std::abs(int(v[i])));
        }
        gst_buffer_unmap(b, &map);
        gst_sample_unref(s);
      } else {
        audioeos = gst_app_sink_is_eos(GST_APP_SINK(audio));
      }
    }
  }
  gst_element_set_state(p, GST_STATE_NULL);
  gst_object_unref(video);
  gst_object_unref(audio);
  gst_object_unref(p);
  return d;
}

// Video frame n as a standard player decodes it: ffmpeg, held pictures
// repeated at the frame rate, as raw bytes of the pixel format (rgb24, or
// yuv420p for the levels the file holds); empty when it cannot.
inline std::string ffmpegframe(const std::string &path, int n, const char *pixelformat,
                               int fps = videofps) {
  const std::string command =
      "ffmpeg -v error -i \"" + path + "\" -vf \"fps=" + std::to_string(fps) + ",select=eq(n\\," +
      std::to_string(n) + ")\" -frames:v 1 -f rawvideo -pix_fmt " + pixelformat + " -";
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return {};
  std::string bytes;
  char chunk[65536];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
    bytes.append(chunk, got);
  pclose(pipe);
  return bytes;
}

inline bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
         std::abs(a.blue() - b.blue()) < 40;
}
