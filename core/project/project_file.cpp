/*
 * Writes a placard project as zip bytes in memory and reads one back, checking it before any entry
 * is trusted. Writing first checks the limits that reading enforces, then builds placard.json and
 * adds the mimetype, placard.json, the user's picture if there is one, and the thumbnail to a
 * libzip archive over a buffer source. It then closes the archive and copies the written bytes
 * out. Reading checks the leading signature, opens the bytes read-only with consistency checks,
 * and vets the directory (count, names, mimetype entry, every declared size) before reading
 * anything. Only then are the mimetype, placard.json and the named background entry read, each
 * capped by its kind's limit.
 */
#include "core/project/project_file.h"

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

namespace marevisk {
namespace {

constexpr const char* kMimeTypeEntry = "mimetype";
constexpr const char* kPlacardEntry = "placard.json";
constexpr const char* kThumbnailEntry = "thumbnail.png";
// The zip signatures of a local file header and of the end-of-central-directory record, given with
// an explicit length of four bytes.
constexpr std::string_view kLocalHeader("PK\x03\x04", 4);
constexpr std::string_view kDirectoryEnd("PK\x05\x06", 4);

// Deleters, so that each libzip handle is released on every early return; the read archive is
// discarded rather than closed, since nothing in it is changed.
struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct ZipSourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFile = std::unique_ptr<zip_file_t, ZipFileClose>;
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

// ---- Writing

// What was written into the in-memory source.
bool SourceBytes(zip_source_t* source, std::string& out) {
    if (zip_source_open(source) < 0) return false;
    // The size comes from seeking to the end and telling; the bytes are then read in one call, and
    // a short read counts as failure.
    bool ok = zip_source_seek(source, 0, SEEK_END) == 0;
    const zip_int64_t size = ok ? zip_source_tell(source) : -1;
    ok = ok && size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(std::size_t(size));
        ok = zip_source_read(source, out.data(), zip_uint64_t(size)) == size;
    }
    zip_source_close(source);
    return ok;
}

bool AddEntry(zip_t* zip, const char* name, std::string_view data, zip_int32_t method) {
    // With freep 0 the source points at `data` without copying it; libzip reads it only at
    // zip_close, so `data` must outlive that call.
    zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
    if (!source) return false;
    const zip_int64_t index = zip_file_add(zip, name, source, 0);
    if (index < 0) {
        // A failed add leaves the source to the caller; once added, the archive owns it.
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(zip, zip_uint64_t(index), method, 0) == 0;
}

// ---- Reading

// A zip starts with its first entry's local header or, with no entries, its directory's end.
bool StartsAsZip(std::string_view bytes) {
    // On input shorter than four bytes, substr gives a shorter string, so the comparison fails.
    return bytes.substr(0, 4) == kLocalHeader || bytes.substr(0, 4) == kDirectoryEnd;
}

// The first local header, at the very start: a stored entry named "mimetype".
bool StartsWithMimeType(std::string_view bytes) {
    // 38 is the 30-byte fixed local header plus the 8 bytes of "mimetype". Offset 8 holds the
    // compression method (0 for stored) and offset 26 the name length, both little-endian.
    if (bytes.size() < 38 || bytes.substr(0, 4) != kLocalHeader) return false;
    const auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8;
    };
    return u16(8) == 0 && u16(26) == 8 && bytes.substr(30, 8) == kMimeTypeEntry;
}

// No name that could leave a folder it were extracted into.
bool IsSafeName(std::string_view name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    // A letter and a colon, as in "C:x", would name a drive.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
        return false;
    // Splits on both separators and checks each part, including the last, because the loop runs to
    // i == size. "a/../b" is refused at its middle part, while "a..b" passes.
    std::size_t part = 0;
    for (std::size_t i = 0; i <= name.size(); ++i)
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (name.substr(part, i - part) == "..") return false;
            part = i + 1;
        }
    return true;
}

// The most an entry of this name may declare; entries of other names are never read.
std::uint64_t SizeLimit(std::string_view name) {
    // Names other than these get no limit, because they are never read.
    if (name == kPlacardEntry) return kMaxPlacardJsonBytes;
    if (name == kThumbnailEntry) return kMaxThumbnailBytes;
    if (IsBackgroundEntryName(name)) return std::uint64_t(kMaxPictureFileBytes);
    return std::numeric_limits<std::uint64_t>::max();
}

// Password, encryption and compression-method errors mean an entry this program cannot read. Every
// other code, a CRC mismatch included, means the file is damaged.
ProjectProblem ProblemOfCode(int code) {
    switch (code) {
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_COMPNOTSUPP:
            return ProjectProblem::kUnsupported;
        default:
            return ProjectProblem::kDamaged;
    }
}

// The declared size of entry `index`, as the central directory gives it.
ProjectProblem DeclaredSize(zip_t* zip, zip_uint64_t index, std::uint64_t& size) {
    zip_stat_t st;
    zip_stat_init(&st);
    // A size the directory does not give cannot be checked against a limit, so it counts as
    // damage.
    if (zip_stat_index(zip, index, 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return ProjectProblem::kDamaged;
    size = st.size;
    return ProjectProblem::kNone;
}

// The whole entry `index`, which declares at most `limit` bytes. Memory grows with what
// actually comes out, never to the declared size ahead of it; the read goes one byte past
// the declared size, so that a longer entry is seen, and to the end, where the CRC is checked.
ProjectProblem ReadEntry(zip_t* zip, zip_uint64_t index, std::uint64_t limit, std::string& out) {
    std::uint64_t declared = 0;
    if (const ProjectProblem p = DeclaredSize(zip, index, declared); p != ProjectProblem::kNone)
        return p;
    if (declared > limit) return ProjectProblem::kEntryTooLarge;
    const ZipFile file(zip_fopen_index(zip, index, 0));
    if (!file) return ProblemOfCode(zip_error_code_zip(zip_get_error(zip)));
    // Worked example, declaring 100000 bytes: reads take 65536, then 34464, then 1 more. That last
    // read gets 0, so the loop ends with size equal to declared. A byte more trips kWrongSize at
    // once. A stream that ends early leaves the size short of declared. A declared size of 0 asks
    // for the single byte straight away.
    constexpr std::uint64_t kChunk = 1u << 16;
    out.clear();
    for (;;) {
        const std::uint64_t want = out.size() < declared ? std::min(kChunk, declared - out.size())
                                                         : 1;  // the byte past the end
        const std::size_t at = out.size();
        out.resize(at + std::size_t(want));
        const zip_int64_t got = zip_fread(file.get(), out.data() + at, want);
        // A CRC mismatch or a decompression failure shows up here as a negative count.
        if (got < 0) return ProblemOfCode(zip_error_code_zip(zip_file_get_error(file.get())));
        out.resize(at + std::size_t(got));
        if (out.size() > declared) return ProjectProblem::kWrongSize;
        if (got == 0) break;
    }
    return out.size() == declared ? ProjectProblem::kNone : ProjectProblem::kWrongSize;
}

// The checks that need no entry read: the count, the names, the mimetype entry's place and kind,
// and every declared size against its limit.
ProjectProblem CheckDirectory(zip_t* zip, std::string_view bytes) {
    // Names are all checked before the mimetype test, so a file that is unsafe and also not a
    // project reports kUnsafeName.
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0) return ProjectProblem::kDamaged;
    if (std::uint64_t(count) > kMaxProjectEntries) return ProjectProblem::kTooManyEntries;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        // Raw names are the bytes as stored, with no encoding conversion, so the checks see what
        // an extractor would.
        const char* name = zip_get_name(zip, i, ZIP_FL_ENC_RAW);
        if (!name) return ProjectProblem::kDamaged;
        if (!IsSafeName(name)) return ProjectProblem::kUnsafeName;
    }
    zip_stat_t first;
    zip_stat_init(&first);
    // An empty zip is refused here. The mimetype must be both at byte 0 as a local header and
    // index 0 in the central directory, and it must be stored.
    if (count == 0 || !StartsWithMimeType(bytes) || zip_stat_index(zip, 0, 0, &first) < 0 ||
        !(first.valid & ZIP_STAT_NAME) || std::string_view(first.name) != kMimeTypeEntry ||
        !(first.valid & ZIP_STAT_COMP_METHOD) || first.comp_method != ZIP_CM_STORE)
        return ProjectProblem::kNotAProject;
    // Every entry's declared size is checked, even those that are never read.
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        std::uint64_t size = 0;
        if (const ProjectProblem p = DeclaredSize(zip, i, size); p != ProjectProblem::kNone)
            return p;
        if (size > SizeLimit(zip_get_name(zip, i, ZIP_FL_ENC_RAW)))
            return ProjectProblem::kEntryTooLarge;
    }
    return ProjectProblem::kNone;
}

// An absent entry yields the caller's own problem code, so one helper serves both placard.json and
// the background.
ProjectProblem ReadNamed(zip_t* zip, const char* name, std::string& out, ProjectProblem missing) {
    const zip_int64_t index = zip_name_locate(zip, name, ZIP_FL_ENC_RAW);
    if (index < 0) return missing;
    return ReadEntry(zip, zip_uint64_t(index), SizeLimit(name), out);
}

// The result carries only the problem codes; every other field keeps its default.
ProjectRead Refused(ProjectProblem problem, JsonProblem json = JsonProblem::kNone) {
    ProjectRead out;
    out.problem = problem;
    out.json_problem = json;
    return out;
}

}  // namespace

std::string WriteProject(const Placard& placard, std::string_view background_ext,
                         std::string_view thumbnail_png) {
    const BackgroundPicture* picture = placard.picture.get();
    // The program's own photograph is not kept in the project, so only a user's picture gets an
    // entry.
    const bool users_picture = picture && !picture->base_photo;
    std::string entry;
    if (users_picture) {
        entry = "background." + std::string(background_ext);
        if (!IsBackgroundEntryName(entry) || !picture->bytes ||
            picture->bytes->size() > std::size_t(kMaxPictureFileBytes))
            return {};
    }
    // These limits mirror the ones ReadProject and ReadPlacardJson apply, so anything written here
    // can be read back.
    if (thumbnail_png.size() > kMaxThumbnailBytes || placard.record.size() > kMaxRecordItems ||
        RecordNumbers(placard.record) > kMaxRecordNumbers)
        return {};
    const std::string json = PlacardJsonText(placard, entry);
    if (json.size() > kMaxPlacardJsonBytes) return {};

    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer; ZIP_TRUNCATE starts the archive empty.
    const ZipSource memory(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_t* zip = memory ? zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) return {};
    // zip_open_from_source took the source over. The extra reference is the one `memory` drops on
    // return, so the source outlives zip_close.
    zip_source_keep(memory.get());  // closing the archive leaves the written bytes to read
    // The mimetype entry first and stored, so the file's first bytes name its type.
    const bool added =
        AddEntry(zip, kMimeTypeEntry, kProjectMimeType, ZIP_CM_STORE) &&
        AddEntry(zip, kPlacardEntry, json, ZIP_CM_DEFLATE) &&
        (!users_picture || AddEntry(zip, entry.c_str(), *picture->bytes, ZIP_CM_STORE)) &&
        AddEntry(zip, kThumbnailEntry, thumbnail_png, ZIP_CM_STORE);
    // zip_close is when the added buffers are read and compressed; on any failure the half-built
    // archive is thrown away.
    if (!added || zip_close(zip) < 0) {
        zip_discard(zip);
        return {};
    }
    std::string out;
    if (!SourceBytes(memory.get(), out)) return {};
    return out;
}

ProjectRead ReadProject(std::string_view bytes) {
    // A cheap prefix test that tells non-zip input apart from damaged zips before libzip is
    // involved.
    if (!StartsAsZip(bytes)) return Refused(ProjectProblem::kNotAZip);
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the caller's bytes without copying; the archive lives only within this
    // call.
    ZipSource source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
    // ZIP_CHECKCONS makes libzip check the directory against the local headers, so an inconsistent
    // file is refused as kDamaged.
    ZipArchive zip(source ? zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error)
                          : nullptr);
    zip_error_fini(&error);
    if (!zip) return Refused(ProjectProblem::kDamaged);
    // Opening succeeded, so the archive now frees the source. Had it failed, `source` would have
    // freed it.
    source.release();  // the archive owns it now

    if (const ProjectProblem p = CheckDirectory(zip.get(), bytes); p != ProjectProblem::kNone)
        return Refused(p);
    std::string mime;
    // CheckDirectory proved that index 0 is "mimetype". Its limit is the exact length of the
    // expected text, so a longer entry is reported as not a project. A shorter one fails the
    // comparison below.
    if (const ProjectProblem p = ReadEntry(zip.get(), 0, kProjectMimeType.size(), mime);
        p != ProjectProblem::kNone)
        return Refused(p == ProjectProblem::kEntryTooLarge ? ProjectProblem::kNotAProject : p);
    if (mime != kProjectMimeType) return Refused(ProjectProblem::kNotAProject);

    std::string json;
    if (const ProjectProblem p =
            ReadNamed(zip.get(), kPlacardEntry, json, ProjectProblem::kNoPlacard);
        p != ProjectProblem::kNone)
        return Refused(p);
    PlacardJsonRead placard = ReadPlacardJson(json);
    json = std::string();  // a large text goes before a large picture comes
    if (placard.problem != ProjectProblem::kNone)
        return Refused(placard.problem, placard.json_problem);

    ProjectRead out;
    // Only a user's picture is read. thumbnail.png is never read; only its declared size was
    // checked.
    if (placard.background == BackgroundKind::kPicture) {
        if (const ProjectProblem p = ReadNamed(zip.get(), placard.background_entry.c_str(),
                                               out.background_bytes, ProjectProblem::kNoBackground);
            p != ProjectProblem::kNone)
            return Refused(p);
        out.background_name = placard.background_entry;
    }
    out.placard = std::move(placard.placard);
    out.background = placard.background;
    return out;
}

}  // namespace marevisk

namespace marevisk {

std::string ZipLibraryVersion() {
    // Returns the runtime version string libzip reports.
    return zip_libzip_version();
}

}  // namespace marevisk
