/*
 * Reads a MIDI file in a single forward pass. ReadMidiFile checks the size and the header, then
 * walks the chunks and gives each MTrk chunk to ReadTrack, which sums delta times into absolute
 * ticks and stores notes, meta and SysEx events. Both take their bytes through a ByteReader, which
 * refuses a read that does not fit and so lets damaged input end in an error text. After a failure
 * ok stays false, though the file part may already hold a resolution and earlier tracks.
 */
#include "songs/MidiFile.h"

namespace songs {

namespace {

// Reads big-endian numbers and variable-length quantities from a span, never past its end.
class ByteReader {
public:
    explicit ByteReader(std::string_view b) : bytes(b) {}
    bool AtEnd() const { return position >= bytes.size(); }
    // Cannot wrap, as position never passes the size. Take relies on this and compares with what
    // is left instead of adding to position, which could overflow.
    size_t Left() const { return bytes.size() - position; }
    bool Byte(uint8_t& value)
    {
        if (AtEnd())
            return false;
        value = static_cast<uint8_t>(bytes[position++]);
        return true;
    }
    bool Peek(uint8_t& value) const
    {
        if (AtEnd())
            return false;
        value = static_cast<uint8_t>(bytes[position]);
        return true;
    }
    // The bytes 01 E0 give 480. More than four bytes would push the first ones out of the value.
    bool BigEndian(int count, uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            uint8_t byte;
            if (!Byte(byte))
                return false;
            value = value << 8 | byte;
        }
        return true;
    }
    // Seven bits a byte, the top bit meaning that another follows: 81 48 is 1 * 128 + 72 = 200.
    // Four bytes reach at most 0x0FFFFFFF.
    bool VariableLength(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t byte;
            if (!Byte(byte))
                return false;
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false; // longer than four bytes
    }
    bool Take(size_t count, std::string_view& out)
    {
        if (count > Left())
            return false;
        out = bytes.substr(position, count);
        position += count;
        return true;
    }

private:
    std::string_view bytes;
    size_t position = 0;
};

// Data bytes of a channel message with this status.
int ChannelDataBytes(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool ReadTrack(std::string_view chunk, MidiTrack& track, std::string& error)
{
    ByteReader reader(chunk);
    // Wider than the stored tick, so that a sum beyond 32 bits is seen and refused instead of
    // wrapping to an early tick.
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    while (!reader.AtEnd()) {
        uint32_t delta;
        if (!reader.VariableLength(delta)) {
            error = "a delta time runs past the end of its track";
            return false;
        }
        tick += delta;
        if (tick > UINT32_MAX) {
            error = "event ticks beyond the range of a chart";
            return false;
        }
        uint8_t status;
        if (!reader.Peek(status)) {
            error = "a track ends inside an event";
            return false;
        }
        MidiEvent event;
        event.tick = static_cast<uint32_t>(tick);
        // Running status: the byte is data and stays unread, since Peek does not advance. After 90
        // 3C 64, a delta and 3C 00 make another 90 message, here with velocity 0 and so a Note
        // Off.
        if (status < 0x80) {
            if (runningStatus == 0) {
                error = "a data byte without a status";
                return false;
            }
            status = runningStatus;
        } else {
            reader.Byte(status);
        }

        if (status == 0xFF) {
            uint8_t type;
            uint32_t length;
            std::string_view data;
            if (!reader.Byte(type) || !reader.VariableLength(length) || !reader.Take(length, data)) {
                error = "a meta event runs past the end of its track";
                return false;
            }
            // The end marker is not stored, and bytes after it are ignored. A chunk that simply
            // runs out without one is accepted too.
            if (type == 0x2F)
                break; // end of track
            event.kind = MidiEvent::Kind::Meta;
            event.metaType = type;
            event.data = std::string(data);
            // An empty name does not count, so a later one can still name the track. The event
            // itself is stored as well.
            if (type == 0x03 && track.name.empty())
                track.name = event.data;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length;
            std::string_view data;
            if (!reader.VariableLength(length) || !reader.Take(length, data)) {
                error = "a SysEx event runs past the end of its track";
                return false;
            }
            event.kind = MidiEvent::Kind::SysEx;
            event.data = std::string(data);
        } else if (status >= 0xF0) {
            error = "a system message that a MIDI file cannot hold";
            return false;
        } else {
            runningStatus = status;
            uint8_t data[2] = {};
            for (int i = 0; i < ChannelDataBytes(status); ++i) {
                if (!reader.Byte(data[i])) {
                    error = "a track ends inside an event";
                    return false;
                }
            }
            event.channel = status & 0x0F;
            const uint8_t kind = status & 0xF0;
            if (kind == 0x90 && data[1] > 0) {
                event.kind = MidiEvent::Kind::NoteOn;
            } else if (kind == 0x80 || kind == 0x90) {
                event.kind = MidiEvent::Kind::NoteOff;
            } else {
                // The delta has already been added to tick, so dropping the event does not shift
                // those after it.
                continue; // controllers, pitch bends and the like mean nothing to a chart
            }
            // The mask keeps the note below 128, the size of the table in ForEachNoteSpan.
            event.note = data[0] & 0x7F;
            event.velocity = data[1] & 0x7F;
        }
        track.events.push_back(std::move(event));
    }
    return true;
}

} // namespace

MidiReadResult ReadMidiFile(std::string_view bytes)
{
    MidiReadResult result;
    if (bytes.size() > kMaxMidiBytes) {
        result.error = "the file is larger than 8 MB";
        return result;
    }
    ByteReader reader(bytes);
    std::string_view type;
    uint32_t headerLength;
    if (!reader.Take(4, type) || type != "MThd") {
        result.error = "not a MIDI file (no MThd header)";
        return result;
    }
    std::string_view header;
    // A longer header is accepted and its extra bytes passed over. The minimum of 6 means that the
    // three reads below cannot fail, which is why their results are not tested.
    if (!reader.BigEndian(4, headerLength) || headerLength < 6 || !reader.Take(headerLength, header)) {
        result.error = "the MIDI header is cut short";
        return result;
    }
    ByteReader fields(header);
    uint32_t format, trackCount, division;
    fields.BigEndian(2, format);
    fields.BigEndian(2, trackCount);
    fields.BigEndian(2, division);
    if (format > 1) {
        result.error = "MIDI format " + std::to_string(format) + " (only formats 0 and 1 are read)";
        return result;
    }
    // The top bit marks SMPTE time. What passes is 1 to 32767, so the cast to 16 bits loses
    // nothing.
    if ((division & 0x8000) != 0 || division == 0) {
        result.error = "time in SMPTE frames or a resolution of 0 (ticks per quarter note are needed)";
        return result;
    }
    MidiFile& file = result.file;
    file.format = static_cast<uint16_t>(format);
    file.resolution = static_cast<uint16_t>(division);

    // The track count in the header is only a hint; the chunks that are there are read.
    while (!reader.AtEnd()) {
        uint32_t length;
        std::string_view chunk;
        if (!reader.Take(4, type) || !reader.BigEndian(4, length)) {
            result.error = "a chunk header is cut short";
            return result;
        }
        if (!reader.Take(length, chunk)) {
            result.error = "track " + std::to_string(file.tracks.size() + 1) + " is cut short";
            return result;
        }
        // Other chunk types are skipped by their length, which Take has already consumed.
        if (type != "MTrk")
            continue;
        MidiTrack track;
        if (!ReadTrack(chunk, track, result.error)) {
            result.error = "track " + std::to_string(file.tracks.size() + 1) + ": " + result.error;
            return result;
        }
        file.tracks.push_back(std::move(track));
    }
    // Callers may use tracks.front() once ok is true.
    if (file.tracks.empty()) {
        result.error = "the MIDI file holds no track";
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace songs
