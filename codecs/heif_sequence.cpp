#include "codecs/heif_sequence.h"

#include <cstdint>
#include <vector>

namespace marevisk {
namespace {

struct Box {
    Bytes type;
    Bytes body;  // after the header
};

// The boxes of `data` in order; stops at the first box that runs past the end or is too short.
// A size of 0 reaches to the end; 1 takes a 64-bit size.
std::vector<Box> Boxes(Bytes data) {
    std::vector<Box> out;
    for (std::size_t at = 0; HasBytes(data, at, 8) && out.size() < 4096;) {
        std::uint64_t size = U32BE(data, at);
        std::size_t header = 8;
        if (size == 1) {
            if (!HasBytes(data, at, 16)) break;
            size = (std::uint64_t(U32BE(data, at + 8)) << 32) | U32BE(data, at + 12);
            header = 16;
        } else if (size == 0) {
            size = data.size() - at;
        }
        if (size < header || size > data.size() - at) break;
        out.push_back(
            {data.substr(at + 4, 4), data.substr(at + header, std::size_t(size) - header)});
        at += std::size_t(size);
    }
    return out;
}

std::optional<Bytes> Child(Bytes data, Bytes type) {
    for (const Box& b : Boxes(data))
        if (b.type == type) return b.body;
    return std::nullopt;
}

// The box at `path` below `data`, each step the first child of that type.
std::optional<Bytes> Find(Bytes data, std::initializer_list<const char*> path) {
    std::optional<Bytes> at = data;
    for (const char* type : path) {
        if (!at) return std::nullopt;
        at = Child(*at, Bytes(type, 4));
    }
    return at;
}

void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}
void Put16(std::string& out, std::uint32_t v) {
    out += char((v >> 8) & 0xff), out += char(v & 0xff);
}
std::string MakeBox(const char* type, const std::string& body) {
    std::string out;
    Put32(out, std::uint32_t(8 + body.size()));
    return out + std::string(type, 4) + body;
}
// A full box: version and flags before the body.
std::string MakeFullBox(const char* type, int version, const std::string& body) {
    return MakeBox(type, std::string(1, char(version)) + std::string(3, '\0') + body);
}

// What the first frame of a track needs.
struct FirstFrame {
    std::string coding;  // "av01", "hvc1"
    std::string config;  // the av1C or hvcC box, whole
    std::string colour;  // the colr box, whole; may be empty
    std::uint32_t width = 0, height = 0;
    Bytes sample;
};

// The visual sample entry's fixed part, after its box header: reserved and the data reference
// (8), predefined values (16), width and height (4), resolutions (8), reserved (4), frame count
// (2), compressor name (32), depth (2), predefined (2).
constexpr std::size_t kVisualEntry = 78;

std::optional<FirstFrame> FirstFrameOf(Bytes data, Bytes trak) {
    const auto handler = Find(trak, {"mdia", "hdlr"});
    if (!handler || !HasBytes(*handler, 8, 4)) return std::nullopt;
    const Bytes kind = handler->substr(8, 4);
    if (kind != "pict" && kind != "vide") return std::nullopt;
    if (Find(trak, {"tref", "auxl"})) return std::nullopt;  // an alpha or depth track
    const auto table = Find(trak, {"mdia", "minf", "stbl"});
    if (!table) return std::nullopt;
    const auto stsd = Child(*table, "stsd");
    if (!stsd || !HasBytes(*stsd, 0, 8)) return std::nullopt;
    const std::vector<Box> entries = Boxes(stsd->substr(8));
    if (entries.empty() || !HasBytes(entries[0].body, 0, kVisualEntry)) return std::nullopt;
    FirstFrame f;
    const Box& entry = entries[0];
    const bool av1 = entry.type == "av01", hevc = entry.type == "hvc1" || entry.type == "hev1";
    if (!av1 && !hevc) return std::nullopt;
    f.coding = av1 ? "av01" : "hvc1";
    f.width = U16BE(entry.body, 24), f.height = U16BE(entry.body, 26);
    for (const Box& b : Boxes(entry.body.substr(kVisualEntry))) {
        const std::string whole = MakeBox(std::string(b.type).c_str(), std::string(b.body));
        if (b.type == (av1 ? "av1C" : "hvcC")) f.config = whole;
        if (b.type == "colr") f.colour = whole;
    }
    if (f.config.empty() || f.width == 0 || f.height == 0) return std::nullopt;
    // The first sample: at the first chunk's offset, of the first size.
    const auto stsz = Child(*table, "stsz");
    if (!stsz || !HasBytes(*stsz, 0, 12)) return std::nullopt;
    std::uint32_t size = U32BE(*stsz, 4);
    if (size == 0) {
        if (U32BE(*stsz, 8) == 0 || !HasBytes(*stsz, 12, 4)) return std::nullopt;
        size = U32BE(*stsz, 12);
    }
    std::uint64_t offset = 0;
    if (const auto stco = Child(*table, "stco"); stco && HasBytes(*stco, 0, 12) && U32BE(*stco, 4))
        offset = U32BE(*stco, 8);
    else if (const auto co64 = Child(*table, "co64");
             co64 && HasBytes(*co64, 0, 16) && U32BE(*co64, 4))
        offset = (std::uint64_t(U32BE(*co64, 8)) << 32) | U32BE(*co64, 12);
    else
        return std::nullopt;
    if (size == 0 || offset >= data.size() || size > data.size() - offset) return std::nullopt;
    f.sample = data.substr(std::size_t(offset), size);
    return f;
}

}  // namespace

std::optional<std::string> StillOfSequence(Bytes data) {
    const std::vector<Box> top = Boxes(data);
    std::optional<Bytes> moov;
    for (const Box& b : top) {
        if (b.type == "meta") return std::nullopt;
        if (b.type == "moov" && !moov) moov = b.body;
    }
    if (!moov) return std::nullopt;
    std::optional<FirstFrame> frame;
    for (const Box& b : Boxes(*moov))
        if (b.type == "trak" && (frame = FirstFrameOf(data, b.body))) break;
    if (!frame) return std::nullopt;

    const bool av1 = frame->coding == "av01";
    std::string ftyp = av1 ? "avif" : "heic";
    Put32(ftyp, 0);
    ftyp += std::string("mif1miaf") + (av1 ? "avif" : "heic");
    std::string hdlr(4, '\0');
    hdlr += "pict" + std::string(12, '\0') + std::string(1, '\0');
    std::string pitm;
    Put16(pitm, 1);
    std::string infe;
    Put16(infe, 1), Put16(infe, 0);
    infe += frame->coding + std::string(1, '\0');
    std::string iinf;
    Put16(iinf, 1);
    iinf += MakeFullBox("infe", 2, infe);
    std::string ispe;
    Put32(ispe, frame->width), Put32(ispe, frame->height);
    std::string ipco = MakeFullBox("ispe", 0, ispe) + frame->config + frame->colour;
    const int properties = frame->colour.empty() ? 2 : 3;
    std::string ipma;
    Put32(ipma, 1), Put16(ipma, 1);
    ipma += char(properties);
    ipma += char(1);         // ispe
    ipma += char(0x80 | 2);  // the coding configuration, essential
    if (properties == 3) ipma += char(3);
    const std::string iprp = MakeBox("iprp", MakeBox("ipco", ipco) + MakeFullBox("ipma", 0, ipma));
    // iloc: 4-byte offsets and lengths, no base offset; one item of one extent.
    const auto iloc = [&](std::uint32_t offset) {
        std::string body;
        body += char(0x44), body += char(0);
        Put16(body, 1), Put16(body, 1), Put16(body, 0), Put16(body, 1);
        Put32(body, offset), Put32(body, std::uint32_t(frame->sample.size()));
        return MakeFullBox("iloc", 0, body);
    };
    const auto meta = [&](std::uint32_t offset) {
        return MakeFullBox("meta", 0,
                           MakeFullBox("hdlr", 0, hdlr) + MakeFullBox("pitm", 0, pitm) +
                               iloc(offset) + MakeFullBox("iinf", 0, iinf) + iprp);
    };
    const std::string head = MakeBox("ftyp", ftyp) + meta(0);
    const std::uint32_t at = std::uint32_t(head.size() + 8);  // the sample, after mdat's header
    return MakeBox("ftyp", ftyp) + meta(at) + MakeBox("mdat", std::string(frame->sample));
}

}  // namespace marevisk
