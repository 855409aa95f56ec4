// Movies as old Windows shows carry them: AVIs in the codecs of their day,
// written at test time by ffmpeg (skipped where it is not installed). Each
// is one second of a solid colour with a 440 Hz tone.
#pragma once

#include <QColor>
#include <cstdlib>
#include <string>

struct OldMovie {
  const char *name;  // also the file's stem
  const char *video; // ffmpeg's encoder and its options
  const char *audio;
};

inline const OldMovie oldmovies[] = {
    {"msvideo1-pcm", "msvideo1 -pix_fmt rgb555le", "pcm_s16le"},
    {"cinepak-adpcm", "cinepak", "adpcm_ms"},
    {"mjpeg-pcm8", "mjpeg -pix_fmt yuvj420p", "pcm_u8"},
    {"raw-adpcm", "rawvideo -pix_fmt bgr24", "adpcm_ms"},
};

// The colour the movies show.
inline const QColor oldmoviecolour(200, 40, 160);

inline bool haveffmpeg() {
  return std::system("ffmpeg -hide_banner -version > /dev/null 2>&1") == 0;
}

// Writes movie m as path; false when ffmpeg failed.
inline bool writeoldmovie(const OldMovie &m, const std::string &path) {
  const std::string command =
      "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=0xC828A0:size=160x120:rate=10 "
      "-f lavfi -i 'aevalsrc=0.5*sin(440*2*PI*t):s=22050' -t 1 -c:v " +
      std::string(m.video) + " -c:a " + m.audio + " -ac 1 '" + path + "'";
  return std::system(command.c_str()) == 0;
}
