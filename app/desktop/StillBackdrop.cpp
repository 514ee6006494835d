#include "desktop/StillBackdrop.h"

#include <algorithm>

void StillBackdrop::begin(std::uint64_t view, std::uint64_t size) {
  view_ = view;
  size_ = size;
  now_.clear();
}

void StillBackdrop::note(const void* renderer, const void* material, std::uint64_t print) {
  now_.push_back(Mesh{Key{renderer, material}, print, 0});
}

StillBackdrop::Plan StillBackdrop::decide() {
  std::sort(now_.begin(), now_.end(), [](const Mesh& a, const Mesh& b) { return a.key < b.key; });
  const auto find = [](const std::vector<Mesh>& list, const Key& key) -> const Mesh* {
    const auto it =
        std::lower_bound(list.begin(), list.end(), key, [](const Mesh& m, const Key& k) { return m.key < k; });
    return it != list.end() && it->key == key ? &*it : nullptr;
  };
  // How long each mesh has drawn the same way through the same view.
  const bool sameView = seenBefore_ && view_ == lastView_;
  bool ready = false;
  for (Mesh& m : now_) {
    const Mesh* before = sameView ? find(before_, m.key) : nullptr;
    m.still = before && before->print == m.print ? before->still + 1 : 0;
    ready = ready || m.still >= kStillFrames;
  }
  before_.swap(now_);
  lastView_ = view_;
  seenBefore_ = true;
  const std::vector<Mesh>& now = before_;

  // The kept picture serves while the view is the same and all it holds is seen, unchanged;
  // it is drawn again when more has come to rest than it holds.
  bool valid = haveKept_ && keptView_ == view_ && keptSize_ == size_;
  for (const Mesh& k : kept_) {
    if (!valid) break;
    const Mesh* m = find(now, k.key);
    valid = m && m->print == k.print;
  }
  bool grown = false;
  for (const Mesh& m : now)
    if (m.still >= kStillFrames && !find(kept_, m.key)) grown = true;
  if (valid && !grown) return Plan::kReuse;
  if (!ready) {
    drop();
    return Plan::kNone;
  }
  kept_.clear();
  for (const Mesh& m : now)
    if (m.still >= kStillFrames) kept_.push_back(m);
  keptView_ = view_;
  keptSize_ = size_;
  haveKept_ = true;
  return Plan::kKeep;
}

bool StillBackdrop::kept(const void* renderer, const void* material) const {
  if (!haveKept_) return false;
  const Key key{renderer, material};
  const auto it =
      std::lower_bound(kept_.begin(), kept_.end(), key, [](const Mesh& m, const Key& k) { return m.key < k; });
  return it != kept_.end() && it->key == key;
}

void StillBackdrop::drop() {
  kept_.clear();
  haveKept_ = false;
}
