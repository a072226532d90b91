/*
 * Serves the format readers a file's bytes and the checks they share. ByteSource reads up to
 * kHeadSize bytes in its constructor and hands them out from memory, turning to the stream only
 * for bytes past the head; Restart lets a later reader begin again from byte 0. TextLines pulls
 * from a ByteSource in 4096-byte chunks and splits them into lines. PictureColours keeps up to 256
 * colours in an open-addressed table with each colour's earliest place.
 */
#include "palettefiles/FormatSupport.h"

#include <algorithm>
#include <cstring>

ByteSource::ByteSource(std::FILE* stream) : stream_(stream) {
    // Read until the head is full, the file ends or the stream fails.
    while (headSize_ < sizeof head_) {
        const std::size_t got = std::fread(head_ + headSize_, 1, sizeof head_ - headSize_, stream_);
        headSize_ += got;
        if (got == 0) break;
    }
    headFailed_ = std::ferror(stream_) != 0;
    // A short head with no error means the file ended inside it; after an error the head is not
    // taken for the whole file.
    headAtEnd_ = headSize_ < sizeof head_ && !headFailed_;
}

std::size_t ByteSource::Read(unsigned char* out, std::size_t size) {
    std::size_t done = 0;
    if (size == 0) return 0;
    if (position_ < headSize_) {
        done = std::min<std::size_t>(size, headSize_ - std::size_t(position_));
        std::memcpy(out, head_ + position_, done);
        position_ += done;
    }
    if (done < size && !headAtEnd_) {
        // An error from the head read, or from an earlier call, surfaces only now that bytes past
        // the head are asked for, and the stream is not read again.
        if (headFailed_ || failed_) {
            failed_ = true;
            return done;
        }
        const std::size_t got = std::fread(out + done, 1, size - done, stream_);
        position_ += got;
        done += got;
        // A short read is a failure only when the stream reports an error; otherwise it is the
        // file's end.
        if (done < size && std::ferror(stream_)) failed_ = true;
    }
    return done;
}

// Passes over bytes by reading them, so Position and Failed stay right exactly as for Read.
bool ByteSource::Skip(std::uint64_t size) {
    unsigned char scratch[4096];
    while (size > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(size, sizeof scratch));
        const std::size_t got = Read(scratch, want);
        size -= got;
        if (got < want) return false;
    }
    return true;
}

bool ByteSource::Restart() {
    // While every byte handed out came from the head, the stream still stands just after the head
    // and needs no seek. Otherwise it is set back to headSize_, where the next read past the head
    // continues.
    if (position_ > headSize_) {
        if (headAtEnd_ || std::fseek(stream_, long(headSize_), SEEK_SET) != 0) return false;
    }
    position_ = 0;
    failed_ = false;
    return true;
}

TextLines::TextLines(ByteSource& in) : in_(in) {}

bool TextLines::NextByte(unsigned char& c) {
    if (at_ == size_) {
        // taken_ counts every byte drawn from the source, a byte-order mark included.
        if (ended_ || taken_ >= kMaxText) return false;
        const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof buffer_, kMaxText - taken_));
        size_ = in_.Read(buffer_, want);
        at_ = 0;
        taken_ += size_;
        if (size_ < want) ended_ = true;
        if (!started_) {
            started_ = true;
            // Only the first chunk can hold the mark; a file of the three mark bytes alone has no
            // text.
            if (size_ >= 3 && std::memcmp(buffer_, "\xEF\xBB\xBF", 3) == 0) at_ = 3;
        }
        if (at_ == size_) return false;
    }
    c = buffer_[at_++];
    return true;
}

bool TextLines::Next(std::string& line) {
    line.clear();
    cut_ = false;
    bool any = false;
    unsigned char c = 0;
    while (NextByte(c)) {
        // afterCR_ outlives a chunk and a call: for "a\r\nb" the CR ends "a", and the next call
        // drops the LF and gives "b".
        if (c == '\n' && afterCR_) {  // second half of a CR LF break
            afterCR_ = false;
            continue;
        }
        afterCR_ = c == '\r';
        if (c == '\r' || c == '\n') return true;
        any = true;
        if (line.size() < kMaxLine) {
            line.push_back(char(c));
        } else {
            cut_ = true;
        }
    }
    // A last line without a break counts only if it has bytes and no read error cut it short.
    return any && !in_.Failed();
}

bool FirstTextLine(const FileHead& head, bool (*isComment)(const std::string& trimmed), std::string& line) {
    std::size_t at = HasByteOrderMark(head) ? 3 : 0;
    while (at < head.Size) {
        std::size_t end = at;
        while (end < head.Size && head.Bytes[end] != '\r' && head.Bytes[end] != '\n') ++end;
        // A line that reaches the head's end may go on in the file, so it is not judged by its
        // start.
        if (end == head.Size && !head.WholeFile) return false;  // the line goes on past the head
        line.assign(reinterpret_cast<const char*>(head.Bytes + at), end - at);
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && !(isComment && isComment(trimmed))) return true;
        // Skips one break byte, so the LF of a CR LF starts a blank line, which the loop then
        // passes over.
        at = end + 1;
    }
    return false;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool ParseHexDigits(const std::string& text, std::size_t at, std::size_t digits, std::uint32_t& value) {
    // The length must match exactly, so any trailing character refuses: "#FF8000" at 1 with 6
    // digits gives 0xFF8000.
    if (text.size() != at + digits) return false;
    value = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsHexDigit(c)) return false;
        // Or-ing 0x20 lowercases A to F.
        const std::uint32_t d = c <= '9' ? std::uint32_t(c - '0') : std::uint32_t((c | 0x20) - 'a' + 10);
        value = value << 4 | d;
    }
    return true;
}

bool StartsWithText(const FileHead& head, std::size_t offset, const char* text) {
    const std::size_t length = std::strlen(text);
    // Checks the length first so that memcmp never reads past the head.
    return head.Size >= offset + length && std::memcmp(head.Bytes + offset, text, length) == 0;
}

bool HasByteOrderMark(const FileHead& head) { return StartsWithText(head, 0, "\xEF\xBB\xBF"); }

bool IsWholeText(const FileHead& head) {
    if (!head.WholeFile) return false;
    for (std::size_t i = 0; i < head.Size; ++i) {
        const unsigned char c = head.Bytes[i];
        // Bytes 0x09 to 0x0D and 0x1A pass; bytes of 0x20 and above all pass, high bytes included.
        if (c < 0x20 && !(c >= '\t' && c <= '\r') && c != 0x1A) return false;
    }
    return true;
}

std::size_t PictureColours::Slot(std::uint32_t rgb) const {
    // The 32-bit product wraps, and its top ten bits pick the first slot. Probing moves on until
    // it finds an empty slot or this colour.
    std::size_t slot = std::size_t((rgb * 2654435761u) >> 22) % kSlots;
    while (slots_[slot] != 0 && rgb_[slots_[slot] - 1] != rgb) slot = (slot + 1) % kSlots;
    return slot;
}

bool PictureColours::Add(std::uint32_t rgb, std::uint64_t place) {
    // Pictures of a few colours come in runs of one colour.
    std::size_t slot = last_ >= 0 && rgb_[slots_[last_] - 1] == rgb ? std::size_t(last_) : Slot(rgb);
    if (slots_[slot] == 0) {
        // Only a new colour is refused once the table is full; colours already held are still
        // accepted.
        if (count_ == kMost) return false;
        rgb_[count_] = rgb;
        first_[count_] = place;
        slots_[slot] = std::int16_t(++count_);
    } else {
        std::uint64_t& first = first_[slots_[slot] - 1];
        // A colour keeps its lowest place, since bottom-up pictures give their last row first.
        first = std::min(first, place);
    }
    last_ = int(slot);
    return true;
}

void PictureColours::Give(PaletteEntry (&entries)[256]) const {
    std::size_t order[kMost];
    for (std::size_t i = 0; i < count_; ++i) order[i] = i;
    // Each place belongs to a single pixel, so no two colours share a first place and the order is
    // fixed.
    std::sort(order, order + count_, [this](std::size_t a, std::size_t b) { return first_[a] < first_[b]; });
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint32_t rgb = rgb_[order[i]];
        entries[i] = PaletteEntry{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 0};
    }
}
