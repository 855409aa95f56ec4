#include "platform/mediaplayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

#include "core/apperror.h"
#include "core/sld0.h"
#include "platform/quietaudio.h"
#include "platform/sjiscodec.h"

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() {
  if (player_)
    player_->stop();
}

QMediaPlayer *MediaPlayer::backend() {
  if (player_)
    return player_;
  // Made on first use: starting the media backend (GStreamer, the sound
  // server or ALSA probing) costs the program's start a good part of its
  // time, and nothing plays before a show.
  quietaudiolibrary();
  player_ = new QMediaPlayer(this);
  audio_ = new QAudioOutput(this);
  player_->setAudioOutput(audio_);
  // A normal end gives EndOfMedia; stop() and errors never do, so "done"
  // only ever comes from a play that ran to its end.
  connect(player_, &QMediaPlayer::mediaStatusChanged, this,
          [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia && opened_ && !failed_)
              done_ = true;
            else if (status == QMediaPlayer::InvalidMedia)
              failed_ = true;
          });
  // A movie frame's file gets its window only once the backend finds a
  // picture in it: a sound that merely passes the AVI test (a WAV in a folder
  // named sound.arc) plays without a black window over the show.
  connect(player_, &QMediaPlayer::hasVideoChanged, this, [this](bool video) {
    if (video && opened_ && movie_)
      showmovie();
  });
  connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
    if (error != QMediaPlayer::NoError) {
      failed_ = true;
      done_ = false;
    }
  });
  return player_;
}

void MediaPlayer::open(const std::string &filename) {
  close();
  filename_ = filename;
  // Bare names are relative to the current folder, as when they were chosen.
  const QFileInfo file(QString::fromStdString(nativename(filename)));
  if (!file.isFile() || !file.isReadable())
    throw cannotopen(filename, ArgText::cp932);
  failed_ = false;
  backend();
  if (ismovieframe(filename))
    movieoutput(); // the video output must be there before the source
  player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
  opened_ = true;
}

void MediaPlayer::play() {
  if (!opened_ || failed_)
    throw AppError("ﾌｧｲﾙ %s を再生できません", filename_, ArgText::cp932);
  done_ = false;
  if (player_->mediaStatus() == QMediaPlayer::EndOfMedia)
    player_->setPosition(0);
  player_->play();
}

void MediaPlayer::close() {
  opened_ = false;
  done_ = false;
  if (!player_)
    return;
  player_->stop();
  player_->setSource(QUrl());
  player_->setVideoOutput(nullptr);
  if (movie_)
    movie_->hide();
}

void MediaPlayer::movieoutput() {
  if (!movie_) {
    movie_ = std::make_unique<QVideoWidget>();
    // Above the full-screen show that started it, without taking the
    // keyboard from it.
    movie_->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    movie_->setAttribute(Qt::WA_ShowWithoutActivating);
    movie_->resize(640, 480);
  }
  player_->setVideoOutput(movie_.get());
}

void MediaPlayer::showmovie() {
  movie_->setWindowTitle(fromcp932(filename_));
  movie_->show();
  movie_->raise();
}

bool MediaPlayer::movieshown() const {
  return movie_ && movie_->isVisible();
}
