#pragma once
// A fixed-size ring buffer of samples and the frame-time buffer built on it.
//
//   FrameTimeBuffer samples(240);
//   samples.Add(1.0f / 60);            // once per frame; -1 is a marker
//   samples[0];                        // the oldest sample once the buffer has wrapped
//   auto [shortest, longest] = samples.GetMinMaxFromRange();
//
// Reading by index: before the buffer is full, index i is the (i + 1)-th sample (positions
// after the newest read 0); afterwards index 0 is the oldest. Negative indices count back
// from the end. Writing by index is not supported (std::logic_error). A size below 1 is
// taken as 1 so that the buffer always has a slot to write.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Velmarin::TesterGUI::Output {

template <class T>
class Buffer {
 public:
  explicit Buffer(std::int32_t size) : length(std::max(size, 1)), buffer(static_cast<std::size_t>(length)) {}

  void Add(T value) {
    buffer[static_cast<std::size_t>(writeIndex)] = value;
    lastAddeValue = value;
    writeIndex = writeIndex + 1 >= length ? 0 : writeIndex + 1;
    if (totalSamples < INT32_MAX) ++totalSamples;
  }

  T operator[](std::int32_t index) const {
    std::int64_t position = totalSamples <= length ? index : (static_cast<std::int64_t>(index) + writeIndex) % length;
    position %= length;
    if (position < 0) position += length;
    return buffer[static_cast<std::size_t>(position)];
  }
  void Set(std::int32_t, T) { throw std::logic_error("Buffer: writing by index is not implemented"); }

  std::int32_t Count() const { return std::min(totalSamples, length); }
  void Clear() {
    writeIndex = 0;
    totalSamples = 0;
  }
  static constexpr bool IsFixedSize = true;
  static constexpr bool IsReadOnly = true;
  static constexpr bool IsSynchronized = false;

  // Enumerates the indexer's values 0 ... length - 1, never-written positions included.
  class BufferEnumerator {
   public:
    explicit BufferEnumerator(const Buffer& owner) : buffer(&owner) {}
    bool MoveNext() { return ++index < buffer->length; }
    T Current() const { return (*buffer)[index]; }
    void Reset() { index = -1; }

    const Buffer* buffer;
    std::int32_t index = -1;
  };
  BufferEnumerator GetEnumerator() const { return BufferEnumerator(*this); }

  std::int32_t length;
  std::vector<T> buffer;
  std::int32_t writeIndex = 0;
  std::int32_t totalSamples = 0;
  T lastAddeValue{};
};

}  // namespace Velmarin::TesterGUI::Output

namespace Velmarin::TesterGUI::FpsCounter {

class FrameTimeBuffer : public Output::Buffer<float> {
 public:
  using Buffer::Buffer;

  // The shortest and longest positive sample; markers and unwritten positions are skipped.
  std::pair<float, float> GetMinMaxFromRange() const {
    float shortest = 2147483648.0f;
    float longest = -2147483648.0f;
    for (std::int32_t i = 0; i < length; ++i) {
      const float v = (*this)[i];
      if (v <= 0.0f) continue;
      shortest = std::min(shortest, v);
      longest = std::max(longest, v);
    }
    return {shortest, longest};
  }
  float GetLastValue() const { return lastAddeValue; }
};

}  // namespace Velmarin::TesterGUI::FpsCounter
