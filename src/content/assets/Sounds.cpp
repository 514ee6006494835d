#include "content/assets/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/assets/AssetCache.h"
#include "platform/engine/AudioClip.h"

namespace assets {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = double(kSoundRate);  // samples a second, as a double

using Samples = std::vector<float>;

// Samples in `seconds`.
int samplesIn(double seconds) { return int(std::lround(seconds * kRate)); }

// Frequency of a note by its MIDI number (69 is A 440 Hz).
double noteHz(int midi) { return 440.0 * std::pow(2.0, double(midi - 69) / 12.0); }

// Fixed-seed white noise, so every machine makes the same sounds.
struct Noise {
  std::uint32_t state = 0x9e3779b9u;  // xorshift state, never 0
  // Next value between -1 and 1.
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(double(state) / 2147483647.5 - 1.0);
  }
};

// One cycle of a timbre, sampled finely: a note reads it at its own speed, so a note costs
// the same whatever its harmonics.
struct Wavetable {
  static constexpr int kBits = 11;              // 2048 points a cycle
  static constexpr int kSize = 1 << kBits;      // points a cycle
  std::array<float, kSize + 1> points{};        // one cycle, first point repeated at the end

  // The sum of harmonics 1, 2, 3 ... at the given levels.
  explicit Wavetable(const std::vector<float>& partials) {
    for (int i = 0; i <= kSize; ++i) {
      double v = 0.0;
      for (std::size_t h = 0; h < partials.size(); ++h)
        v += double(partials[h]) * std::sin(2.0 * kPi * double(h + 1) * double(i) / kSize);
      points[std::size_t(i)] = float(v);
    }
  }
  // The value at a phase given as a fraction of 2^32.
  float at(std::uint32_t phase) const {
    const std::uint32_t i = phase >> (32 - kBits);
    const float frac = float(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / float(1u << (32 - kBits)));
    return points[i] + (points[i + 1] - points[i]) * frac;
  }
  // Phase step a sample for a pitch.
  static std::uint32_t step(double hz) { return std::uint32_t(std::llround(hz / kRate * 4294967296.0)); }
};

// A plain sine.
const Wavetable& sineTable() {
  static const Wavetable table({1.0f});
  return table;
}

// One pitched note: a timbre under an attack and an exponential decay.
struct Note {
  double start = 0.0;           // seconds into the clip
  double length = 0.2;          // seconds it sounds; ends with a short fade
  double hz = 440.0;            // fundamental
  float amp = 0.5f;             // peak level
  float attack = 0.005f;        // seconds to reach the peak
  float decay = 0.3f;           // seconds to fall to a third
  const Wavetable* timbre = nullptr;  // its harmonics; null: a sine
};

// Mixes `note` into `out`; with `wrap` a tail past the end comes round to the start, so a
// loop has no seam.
void addNote(Samples& out, const Note& note, bool wrap) {
  const Wavetable& table = note.timbre ? *note.timbre : sineTable();
  const int n = int(out.size());
  const int length = std::max(samplesIn(note.length), 1);
  const int attack = std::max(samplesIn(note.attack), 1);
  const int fade = std::min(samplesIn(0.008), length);
  const float fall = float(std::exp(-1.0 / (double(note.decay) * kRate)));
  const std::uint32_t step = Wavetable::step(note.hz);
  std::uint32_t phase = 0;
  float env = note.amp;
  int at = samplesIn(note.start) % n;
  for (int i = 0; i < length; ++i, ++at, phase += step) {
    if (at == n) {
      if (!wrap) break;
      at = 0;
    }
    float shape = env;
    if (i < attack)
      shape = note.amp * float(i) / float(attack);
    else
      env *= fall;
    if (i >= length - fade) shape *= float(length - i) / float(fade);
    out[std::size_t(at)] += shape * table.at(phase);
  }
}

// Scales the clip so its loudest sample reaches `peak`.
void normalise(Samples& s, float peak) {
  float top = 0.0f;
  for (const float v : s) top = std::max(top, std::fabs(v));
  if (top <= 0.0f) return;
  const float k = peak / top;
  for (float& v : s) v *= k;
}

// A clip of `count` samples that `make` synthesises when it is first played: making every
// sound at start-up would hold up the first frame.
template <class Make>
std::shared_ptr<engine::AudioClip> lazyClip(std::string name, int count, Make make) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = std::move(name);
  c->frequency = kSoundRate;
  c->channels = 1;
  c->lazyCount = std::size_t(count);
  c->maker = std::move(make);
  return c;
}

// A sine whose pitch slides from `fromHz` to `toHz` over `seconds`, decaying; for clicks and kicks.
void addSweep(Samples& out, int start, double seconds, double fromHz, double toHz, float amp, float decay, bool wrap) {
  const int n = int(out.size());
  const int length = samplesIn(seconds);
  const float fall = float(std::exp(-1.0 / (double(decay) * kRate)));
  std::uint32_t phase = 0;
  float env = amp;
  for (int i = 0; i < length; ++i) {
    int at = start + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    const double t = double(i) / double(length);
    phase += Wavetable::step(fromHz + (toHz - fromHz) * t);
    const float edge = i < 20 ? float(i) / 20.0f : 1.0f;
    out[std::size_t(at)] += env * edge * sineTable().at(phase) * float(1.0 - t);
    env *= fall;
  }
}

// A burst of noise through a one-pole filter: `bright` near 1 keeps the hiss, near 0 a thud.
void addNoiseBurst(Samples& out, int start, double seconds, float amp, float decay, float bright, Noise& noise,
                   bool wrap) {
  const int n = int(out.size());
  const int length = samplesIn(seconds);
  const float fall = float(std::exp(-1.0 / (double(decay) * kRate)));
  float env = amp, low = 0.0f;
  for (int i = 0; i < length; ++i) {
    int at = start + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    const float white = noise.next();
    low += (white - low) * (1.0f - bright);
    const float edge = i < 30 ? float(i) / 30.0f : 1.0f;
    out[std::size_t(at)] += env * edge * (white - low);
    env *= fall;
  }
}

// ---- the clips ----

// Lengths, seconds.
constexpr double kTapSeconds = 0.09;
constexpr double kCompleteSeconds = 1.8;
constexpr double kFailedSeconds = 1.7;
constexpr double kCutSceneSeconds = 1.2;
constexpr double kTrimmerSeconds = 0.5;
constexpr double kChimeSeconds = 1.6;
constexpr double kMusicBeat = 0.5;  // 120 beats a minute
constexpr int kMusicRounds = 3;     // the four-bar backing three times round
constexpr int kBackingBeats = 16;   // four bars of four beats

Samples makeButtonTap() {
  Samples s(std::size_t(samplesIn(kTapSeconds)), 0.0f);
  addSweep(s, 0, kTapSeconds, 1400.0, 700.0, 1.0f, 0.018f, false);
  Noise noise;
  addNoiseBurst(s, 0, 0.006, 0.35f, 0.002f, 0.8f, noise, false);
  normalise(s, 0.7f);
  return s;
}

Samples makeLevelComplete() {
  static const Wavetable bright({1.0f, 0.35f, 0.15f});
  static const Wavetable ring({1.0f, 0.3f, 0.12f, 0.05f});
  Samples s(std::size_t(samplesIn(kCompleteSeconds)), 0.0f);
  // C5 E5 G5 C6 rising, then the chord rings.
  const std::array<int, 4> run{72, 76, 79, 84};
  for (std::size_t i = 0; i < run.size(); ++i)
    addNote(s, Note{0.11 * double(i), 0.3, noteHz(run[i]), 0.5f, 0.004f, 0.18f, &bright}, false);
  for (const int m : run) addNote(s, Note{0.46, 1.3, noteHz(m), 0.28f, 0.01f, 0.55f, &ring}, false);
  normalise(s, 0.85f);
  return s;
}

Samples makeLevelFailed() {
  static const Wavetable brass({1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f});
  Samples s(std::size_t(samplesIn(kFailedSeconds)), 0.0f);
  // Three falling steps and a long sagging last note with a wobble.
  const std::array<int, 3> steps{67, 66, 65};
  for (std::size_t i = 0; i < steps.size(); ++i)
    addNote(s, Note{0.3 * double(i), 0.27, noteHz(steps[i]), 0.4f, 0.02f, 0.5f, &brass}, false);
  const int start = samplesIn(0.9), length = samplesIn(0.8);
  std::uint32_t phase = 0, wobble = 0;
  for (int i = 0; i < length; ++i) {
    const double t = double(i) / kRate;
    const double hz = noteHz(64) * (1.0 - 0.06 * t / 0.8) * (1.0 + 0.012 * double(sineTable().at(wobble)));
    phase += Wavetable::step(hz);
    wobble += Wavetable::step(5.5);
    const float env = float(std::min(t / 0.03, 1.0) * (1.0 - double(i) / double(length)));
    s[std::size_t(start + i)] += 0.4f * env * brass.at(phase);
  }
  normalise(s, 0.8f);
  return s;
}

Samples makeCutScene() {
  static const Wavetable glass({1.0f, 0.0f, 0.2f});
  Samples s(std::size_t(samplesIn(kCutSceneSeconds)), 0.0f);
  Noise noise;
  // A rising whoosh: noise whose brightness climbs, swelling and fading.
  float low = 0.0f;
  const int n = int(s.size());
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(n);
    const float bright = 0.02f + 0.5f * t;
    low += (noise.next() - low) * bright;
    s[std::size_t(i)] += 0.5f * low * std::sin(float(kPi) * t);
  }
  // Sparkles: short high pings scattered over the burst.
  for (int k = 0; k < 14; ++k) {
    const double at = 0.05 + 0.9 * (double(noise.next()) * 0.5 + 0.5);
    const double hz = 1800.0 + 2200.0 * (double(noise.next()) * 0.5 + 0.5);
    addNote(s, Note{at, 0.18, hz, 0.22f, 0.002f, 0.05f, &glass}, false);
  }
  normalise(s, 0.75f);
  return s;
}

Samples makeTrimmer() {
  // One cycle of the 150 Hz buzz and its harmonics read 75 times, with a 50 Hz rattle read
  // 25 times: both end where they began, so the loop has no seam.
  static std::vector<float> harmonics = [] {
    std::vector<float> h;
    for (int k = 1; k <= 14; ++k) h.push_back((k % 2 == 1 ? 1.0f : 0.6f) / float(k));
    return h;
  }();
  static const Wavetable buzz(harmonics);
  const int n = samplesIn(kTrimmerSeconds);
  Samples s(std::size_t(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    const auto cycle = [&](int cycles) { return std::uint32_t((std::uint64_t(i) * std::uint64_t(cycles) << 32) / std::uint64_t(n)); };
    s[std::size_t(i)] = buzz.at(cycle(75)) * (0.8f + 0.2f * sineTable().at(cycle(25)));
  }
  // Motor hiss filtered round the loop twice, keeping the second pass, so it is periodic too.
  Noise noise;
  Samples hiss(static_cast<std::size_t>(n));
  for (float& v : hiss) v = noise.next();
  float low = 0.0f;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      low += (hiss[std::size_t(i)] - low) * 0.3f;
      if (pass == 1) s[std::size_t(i)] += 0.12f * low;
    }
  normalise(s, 0.6f);
  return s;
}

Samples makeChime() {
  Samples s(std::size_t(samplesIn(kChimeSeconds)), 0.0f);
  // Bell partials are not harmonic: each rings at its own ratio and dies at its own rate.
  const std::array<double, 5> ratio{1.0, 2.76, 5.40, 8.93, 13.34};
  const std::array<float, 5> level{1.0f, 0.55f, 0.32f, 0.18f, 0.08f};
  const std::array<float, 5> decay{0.6f, 0.35f, 0.2f, 0.12f, 0.07f};
  for (const auto& [start, hz] : {std::pair{0.0, 1318.5}, std::pair{0.13, 1760.0}})
    for (std::size_t p = 0; p < ratio.size(); ++p)
      addNote(s, Note{start, 1.4, hz * ratio[p], level[p] * 0.4f, 0.002f, decay[p], nullptr}, false);
  normalise(s, 0.8f);
  return s;
}

// One cry: a voiced buzz gliding in pitch, shaped by two mouth resonances that move from
// one vowel to another.
struct Cry {
  double seconds = 0.5;      // length
  double fromHz = 220.0;     // starting pitch
  double toHz = 150.0;       // closing pitch
  double f1From = 700.0;     // first resonance at the start
  double f1To = 400.0;       // ... at the end
  double f2From = 1200.0;    // second resonance at the start
  double f2To = 900.0;       // ... at the end
};

Samples makeCry(const Cry& cry) {
  const int n = samplesIn(cry.seconds);
  Samples s(std::size_t(n), 0.0f);
  Noise noise;
  double phase = 0.0;
  std::array<double, 2> y1{}, y2{};  // resonator memories
  std::array<double, 2> a1{}, a2{};  // resonator coefficients
  std::array<double, 2> gain{};      // resonator input gains
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / double(n);
    if (i % 32 == 0) {
      const std::array<double, 2> f{cry.f1From + (cry.f1To - cry.f1From) * t, cry.f2From + (cry.f2To - cry.f2From) * t};
      for (std::size_t k = 0; k < 2; ++k) {
        const double r = std::exp(-kPi * (k == 0 ? 90.0 : 120.0) / kRate);
        a1[k] = 2.0 * r * std::cos(2.0 * kPi * f[k] / kRate);
        a2[k] = -r * r;
        gain[k] = (1.0 - r) * (k == 0 ? 1.0 : 0.6);
      }
    }
    const double hz = cry.fromHz + (cry.toHz - cry.fromHz) * t * t;
    phase += hz / kRate;
    phase -= std::floor(phase);
    const double voice = 2.0 * phase - 1.0 + 0.08 * double(noise.next());
    double v = 0.0;
    for (std::size_t k = 0; k < 2; ++k) {
      const double out = a1[k] * y1[k] + a2[k] * y2[k] + gain[k] * voice;
      y2[k] = y1[k];
      y1[k] = out;
      v += out;
    }
    const double env = std::min(t / 0.06, 1.0) * (t < 0.55 ? 1.0 : (1.0 - t) / 0.45);
    s[std::size_t(i)] = float(v * env);
  }
  normalise(s, 0.8f);
  return s;
}

// Four bars of the backing, C, A minor, F and G, made to loop on themselves: a soft pad, a
// bass in eighths, kick and snap, and hats on the off-beats.
Samples makeBacking(double beat, Noise& noise) {
  static const Wavetable pad({1.0f, 0.25f});
  static const Wavetable bass({1.0f, 0.5f, 0.2f});
  Samples s(std::size_t(samplesIn(beat * kBackingBeats)), 0.0f);
  const std::array<int, 4> roots{48, 45, 41, 43};
  const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}}};
  for (std::size_t bar = 0; bar < 4; ++bar) {
    const double barStart = double(bar) * 4 * beat;
    for (const int m : chords[bar]) addNote(s, Note{barStart, 4 * beat + 0.1, noteHz(m), 0.07f, 0.25f, 2.5f, &pad}, true);
    for (int e = 0; e < 8; ++e) {
      const double at = barStart + e * beat / 2;
      addNote(s, Note{at, 0.24, noteHz(roots[bar] + (e % 2 == 1 ? 12 : 0)), 0.22f, 0.004f, 0.12f, &bass}, true);
      if (e % 2 == 1) addNoiseBurst(s, samplesIn(at), 0.04, 0.06f, 0.012f, 0.95f, noise, true);
    }
    for (int b = 0; b < 4; ++b) {
      const int at = samplesIn(barStart + b * beat);
      if (b % 2 == 0)
        addSweep(s, at, 0.16, 110.0, 45.0, 0.5f, 0.08f, true);
      else
        addNoiseBurst(s, at, 0.12, 0.16f, 0.04f, 0.6f, noise, true);
    }
  }
  return s;
}

Samples makeMusic() {
  // 120 beats a minute, 12 bars: the four-bar backing three times round, under a plucked
  // tune on the C major pentatonic that climbs for the last round.
  static const Wavetable pluck({1.0f, 0.0f, 0.0f, 0.25f});
  constexpr double kBeat = kMusicBeat;
  constexpr int kBars = kMusicRounds * 4;
  Noise noise;
  const Samples backing = makeBacking(kBeat, noise);
  Samples s;
  s.reserve(backing.size() * kMusicRounds);
  for (int round = 0; round < kMusicRounds; ++round) s.insert(s.end(), backing.begin(), backing.end());
  const std::array<int, 10> tune{72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
  for (int bar = 0; bar < kBars; ++bar)
    for (int e = 0; e < 8; ++e) {
      if (noise.next() <= -0.3f) continue;
      const int pick = int((noise.next() * 0.5f + 0.5f) * 5.99f) + (bar >= 8 ? 3 : 0);
      const double at = double(bar) * 4 * kBeat + e * kBeat / 2;
      addNote(s, Note{at, 0.4, noteHz(tune[std::size_t(std::clamp(pick, 0, 9))]), 0.12f, 0.003f, 0.16f, &pluck}, true);
    }
  normalise(s, 0.55f);
  return s;
}

}  // namespace

std::shared_ptr<engine::AudioClip> buttonTapSound() {
  return cached<engine::AudioClip>("sound/buttonTap", [] { return lazyClip("buttonTap", samplesIn(kTapSeconds), makeButtonTap); });
}

std::shared_ptr<engine::AudioClip> levelCompleteSound() {
  return cached<engine::AudioClip>("sound/levelComplete", [] { return lazyClip("levelComplete", samplesIn(kCompleteSeconds), makeLevelComplete); });
}

std::shared_ptr<engine::AudioClip> levelFailedSound() {
  return cached<engine::AudioClip>("sound/levelFailed", [] { return lazyClip("levelFailed", samplesIn(kFailedSeconds), makeLevelFailed); });
}

std::shared_ptr<engine::AudioClip> cutSceneSound() {
  return cached<engine::AudioClip>("sound/cutScene", [] { return lazyClip("cutScene", samplesIn(kCutSceneSeconds), makeCutScene); });
}

std::shared_ptr<engine::AudioClip> trimmerSound() {
  return cached<engine::AudioClip>("sound/trimmer", [] { return lazyClip("trimmer", samplesIn(kTrimmerSeconds), makeTrimmer); });
}

std::shared_ptr<engine::AudioClip> chimeSound() {
  return cached<engine::AudioClip>("sound/chime", [] { return lazyClip("chime", samplesIn(kChimeSeconds), makeChime); });
}

std::vector<std::shared_ptr<engine::AudioClip>> hurtSounds() {
  // "Ow", "ouch", "ah" and "eek": four pitches and four vowel moves.
  static const std::array<Cry, 4> cries{{
      {0.45, 210.0, 140.0, 750.0, 350.0, 1150.0, 800.0},
      {0.35, 260.0, 190.0, 650.0, 450.0, 1100.0, 1700.0},
      {0.55, 180.0, 120.0, 800.0, 750.0, 1250.0, 1150.0},
      {0.30, 320.0, 260.0, 400.0, 300.0, 2100.0, 2300.0},
  }};
  std::vector<std::shared_ptr<engine::AudioClip>> out;
  for (std::size_t i = 0; i < cries.size(); ++i) {
    const std::string name = "hurt" + std::to_string(i + 1);
    const Cry cry = cries[i];
    out.push_back(cached<engine::AudioClip>("sound/" + name, [name, cry] {
      return lazyClip(name, samplesIn(cry.seconds), [cry] { return makeCry(cry); });
    }));
  }
  return out;
}

std::shared_ptr<engine::AudioClip> musicLoop() {
  return cached<engine::AudioClip>("sound/music", [] {
    return lazyClip("music", samplesIn(kMusicBeat * kBackingBeats) * kMusicRounds, makeMusic);
  });
}

}  // namespace assets
