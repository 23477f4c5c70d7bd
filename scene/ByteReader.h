#pragma once
// Bounded little-endian reading of a binary asset held in memory. Every read checks the bytes
// that are left; a read that does not fit fails and leaves the reader failed, so a damaged
// file can never be read past its end.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "asset files are read in place as little-endian");

class ByteReader {
public:
    explicit ByteReader(std::span<const unsigned char> bytes) : bytes(bytes) {}

    size_t Remaining() const { return failed ? 0 : bytes.size() - position; }
    bool Failed() const { return failed; }
    // True when count records of at least recordBytes each can still be in the file; readers
    // check a count with this before they allocate for it.
    bool CanHold(uint64_t count, size_t recordBytes) const
    {
        return recordBytes == 0 || count <= Remaining() / recordBytes;
    }

    // Reads one plain value (an integer, a float, a Vec3, a Matrix4).
    template <class T>
    bool Read(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return ReadBytes(&value, sizeof value);
    }

    // Reads count values into out, replacing its contents; nothing is allocated unless the
    // file holds them all.
    template <class T>
    bool ReadArray(std::vector<T>& out, uint64_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!CanHold(count, sizeof(T)))
            return Fail();
        out.resize(static_cast<size_t>(count));
        return ReadBytes(out.data(), out.size() * sizeof(T));
    }

    // Appends count records to out when the file holds them all (out keeps its size otherwise).
    template <class T>
    bool AppendArray(std::vector<T>& out, uint64_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!CanHold(count, sizeof(T)))
            return Fail();
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(count));
        return ReadBytes(out.data() + start, static_cast<size_t>(count) * sizeof(T));
    }

    // A text field of fieldSize bytes: the characters before its first zero, or all of them
    // when the field holds none.
    bool ReadText(std::string& out, size_t fieldSize)
    {
        if (Remaining() < fieldSize)
            return Fail();
        const char* start = reinterpret_cast<const char*>(bytes.data() + position);
        out.assign(start, strnlen(start, fieldSize));
        position += fieldSize;
        return true;
    }

    bool Skip(size_t count)
    {
        if (Remaining() < count)
            return Fail();
        position += count;
        return true;
    }

private:
    bool ReadBytes(void* out, size_t count)
    {
        if (Remaining() < count)
            return Fail();
        if (count > 0)
            std::memcpy(out, bytes.data() + position, count);
        position += count;
        return true;
    }

    bool Fail()
    {
        failed = true;
        return false;
    }

    std::span<const unsigned char> bytes;
    size_t position = 0;
    bool failed = false;
};
