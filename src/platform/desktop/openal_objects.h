#pragma once
#include <AL/al.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace vt::platform::desktop {

// N OpenAL names of one kind, made together and deleted with their owner.
// A buffer cannot be deleted while a source holds it: declare the buffers
// before the sources that play them.
template <std::size_t N, auto Generate, auto Delete, auto IsName>
class AlNames {
 public:
  AlNames() { Generate(static_cast<ALsizei>(N), ids_.data()); }
  ~AlNames() {
    for (ALuint id : ids_)
      if (id != 0 && IsName(id)) Delete(1, &id);
  }
  AlNames(const AlNames&) = delete;
  AlNames& operator=(const AlNames&) = delete;

  // False when OpenAL could not make them all.
  bool made() const { return std::all_of(ids_.begin(), ids_.end(), [](ALuint id) { return IsName(id); }); }
  ALuint operator[](std::size_t i) const { return ids_[i]; }
  const ALuint* data() const { return ids_.data(); }
  auto begin() const { return ids_.begin(); }
  auto end() const { return ids_.end(); }

 private:
  std::array<ALuint, N> ids_{};
};

template <std::size_t N>
using AlSources = AlNames<N, alGenSources, alDeleteSources, alIsSource>;
template <std::size_t N>
using AlBuffers = AlNames<N, alGenBuffers, alDeleteBuffers, alIsBuffer>;

}  // namespace vt::platform::desktop
