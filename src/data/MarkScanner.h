#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Hands out, in order, the places of the bytes the row scan stops at (commas, line feeds,
// backslashes), found sixty-four bytes at a time as a bit mask. Stopping only there spares the
// byte-by-byte loop its guess at every cell end, which short cells of varying length lose.
// Bytes already handed out may be changed; the ones after the last place may not.
class MarkScanner {
public:
    // Over the bytes from `begin` to `end`, which the scanner reads and never changes.
    MarkScanner(char* begin, char* end) : block_(begin), end_(end) { mask_ = Marks(block_); }

    // How many marked bytes the text has.
    static std::size_t Count(const char* begin, const char* end) {
        std::size_t count = 0;
        for (; end - begin > kBlock; begin += kBlock) {
            count += static_cast<std::size_t>(std::popcount(FullBlockMarks(begin)));
        }
        return count + static_cast<std::size_t>(std::popcount(Marks(begin, end)));
    }

    // The next marked byte, or the end.
    char* Next() {
        while (mask_ == 0) {
            if (end_ - block_ <= kBlock) {
                return end_;
            }
            block_ += kBlock;
            mask_ = Marks(block_);
        }
        const int bit = std::countr_zero(mask_);
        mask_ &= mask_ - 1;
        return block_ + bit;
    }

private:
    static constexpr std::ptrdiff_t kBlock = 64;

    std::uint64_t Marks(const char* block) const { return Marks(block, end_); }

    static std::uint64_t Marks(const char* block, const char* end) {
        if (end - block >= kBlock) {
            return FullBlockMarks(block);
        }
        // The last, short block is copied out: nothing past the text is read.
        alignas(16) char tail[kBlock] = {};
        std::memcpy(tail, block, static_cast<std::size_t>(end - block));
        return FullBlockMarks(tail);
    }

    static std::uint64_t FullBlockMarks(const char* block) {
#if defined(__SSE2__)
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i feed = _mm_set1_epi8('\n');
        const __m128i backslash = _mm_set1_epi8('\\');
        std::uint64_t mask = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
            const __m128i marked = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, feed)),
                _mm_cmpeq_epi8(bytes, backslash));
            mask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(marked))}
                    << (16 * part);
        }
        return mask;
#else
        std::uint64_t mask = 0;
        for (int i = 0; i < kBlock; ++i) {
            const char c = block[i];
            mask |= std::uint64_t{c == ',' || c == '\n' || c == '\\'} << i;
        }
        return mask;
#endif
    }

    char* block_;
    char* end_;
    std::uint64_t mask_ = 0;
};
