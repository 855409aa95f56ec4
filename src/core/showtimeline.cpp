#include "core/showtimeline.h"

#include <algorithm>
#include <map>
#include <random>

#include "core/apperror.h"
#include "core/autoshow.h"

namespace {
// A player whose plays take as long as their sounds on the simulated clock;
// each play becomes a clip.
class ClockPlayer final : public Player {
public:
  ClockPlayer(const SoundLength &soundlength, ShowTimeline &timeline, const std::int64_t &now)
      : soundlength_(soundlength), timeline_(timeline), now_(now) {}

  void open(const std::string &filename) override {
    close();
    filename_ = filename;
    length_ = lengthof(filename);
    if (!length_)
      throw AppError("unplayable");
    open_ = true;
  }
  void play() override {
    if (!open_)
      throw AppError("not open");
    cut();
    playing_ = true;
    started_ = true;
    current_ = timeline_.clips.size();
    timeline_.clips.push_back({filename_, now_, *length_});
  }
  void close() override {
    cut();
    open_ = false;
    playing_ = false;
    closed_ = true;
  }
  bool done() const override {
    if (!playing_)
      return !closed_ && !started_;
    const SoundClip &c = timeline_.clips[current_];
    return now_ >= c.start + c.length;
  }
  const std::string &filename() const override { return filename_; }
  bool failed() const override { return false; }

  std::optional<std::int64_t> lengthof(const std::string &path) {
    auto known = lengths_.find(path);
    if (known == lengths_.end()) {
      known = lengths_.emplace(path, soundlength(path)).first;
      if (!known->second)
        timeline_.unplayed.push_back(path);
    }
    return known->second;
  }

private:
  std::optional<std::int64_t> soundlength(const std::string &path) {
    const auto length = soundlength_(path);
    if (length && *length <= 0)
      return std::nullopt;
    return length;
  }
  // A play still running stops where the player is now.
  void cut() {
    if (playing_) {
      SoundClip &c = timeline_.clips[current_];
      c.length = std::clamp<std::int64_t>(now_ - c.start, 0, c.length);
      playing_ = false;
    }
  }

  const SoundLength &soundlength_;
  ShowTimeline &timeline_;
  const std::int64_t &now_;
  std::map<std::string, std::optional<std::int64_t>> lengths_;
  std::string filename_;
  std::optional<std::int64_t> length_;
  std::size_t current_ = 0;
  bool open_ = false, playing_ = false, closed_ = false, started_ = false;
};

class TimelineView final : public ShowView {
public:
  TimelineView(const SlideTable &t, ShowTimeline &timeline, const int &second, std::uint32_t seed)
      : t_(t), timeline_(timeline), second_(second), random_(seed) {}

  void drawframe(int n) override { begin(n, pattern_(random_)); }
  // The clock names no frame here: the planner tells which one comes.
  void clearframe() override { begin(nextframe_, 0); }
  void setcaption(const std::string &) override {}
  void hideshow() override {}

  // The clock shows frame n next; a frame without a picture learns its
  // number from here.
  void expect(int n) { nextframe_ = n; }

private:
  void begin(int n, int pattern) {
    if (!timeline_.frames.empty() && timeline_.frames.back().start == second_)
      timeline_.frames.pop_back(); // replaced in the same second
    TimelineFrame f;
    f.n = n;
    f.start = second_;
    f.pattern = pattern;
    const gfileb &frame = t_[static_cast<std::size_t>(n)];
    f.image = frame.image;
    f.comment = frame.comment;
    f.sound = frame.sound;
    timeline_.frames.push_back(f);
  }

  const SlideTable &t_;
  ShowTimeline &timeline_;
  const int &second_;
  std::mt19937 random_;
  std::uniform_int_distribution<int> pattern_{1, 3};
  int nextframe_ = 0;
};
} // namespace

ShowTimeline planshow(const SlideTable &t, int from, int to, const SoundLength &soundlength,
                      int rate, std::uint32_t seed) {
  ShowTimeline timeline;
  int second = 0;
  std::int64_t now = 0;
  ClockPlayer player(soundlength, timeline, now);
  // The desktop plays an mp3 main music once, beside the player.
  const ShellOpen desktop = [&](const std::string &path) {
    if (const auto length = player.lengthof(path))
      timeline.clips.push_back({path, now, *length});
  };
  TimelineView view(t, timeline, second, seed);
  AutoShow show(player, desktop, view);
  show.create(t);
  show.show(t);
  from = std::clamp(from, 1, maxframe);
  to = std::clamp(to, 1, maxframe);
  view.expect(from);
  // The first frame is on screen at Start even without a picture.
  if (t[static_cast<std::size_t>(from)].image.empty())
    view.clearframe();
  show.start(t, from, to);
  while (show.clockon()) {
    // The tick that finishes the range ends one pass, endless or not.
    if (show.showpos > show.showend && show.secsleft - 1 <= 0) {
      ++second;
      break;
    }
    ++second;
    now = std::int64_t{second} * rate;
    view.expect(show.showpos);
    show.tick(t, from);
  }
  now = std::int64_t{second} * rate;
  player.close();
  timeline.seconds = second;
  for (std::size_t i = 0; i < timeline.frames.size(); ++i) {
    const int end = i + 1 < timeline.frames.size() ? timeline.frames[i + 1].start : second;
    timeline.frames[i].seconds = end - timeline.frames[i].start;
  }
  // The desktop's music cut at the end of the show.
  for (SoundClip &c : timeline.clips)
    c.length = std::clamp<std::int64_t>(now - c.start, 0, c.length);
  // A play stopped the moment it began leaves nothing to hear.
  std::erase_if(timeline.clips, [](const SoundClip &c) { return c.length == 0; });
  return timeline;
}
