#include "imaging/AvifContainer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "imaging/PictureLimits.h"

namespace tapistro::imaging {

namespace {

// The metadata box is read whole; real ones are a few hundred bytes (a few kilobytes with
// small data kept in it), so a bigger one is refused rather than read.
constexpr std::uint64_t kMaxMetaBytes = 16 * 1024 * 1024;
// An alpha item is looked for among at most this many items that name the picture as
// their main item.
constexpr std::size_t kMaxAuxiliaryItems = 8;
// A grid has at most 256 x 256 tiles (its counts are bytes).
constexpr std::size_t kMaxGridTiles = 256 * 256;
// The grid's own data: version, flags, rows and columns, and the size in 16 or 32 bits.
constexpr std::uint64_t kMaxGridBytes = 12;

constexpr std::uint32_t FourCC(const char (&name)[5])
{
    return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16) |
           (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}

// Reads big-endian fields from a block of bytes. A read past the end gives 0 and marks the
// reader failed; the caller checks Ok() once after its reads.
class TByteReader {
public:
    TByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint64_t Unsigned(std::size_t bytes)
    {
        if (!Has(bytes)) return 0;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            value = (value << 8) | data_[at_ + i];
        at_ += bytes;
        return value;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    // A full box's version; its flags go to flags when asked for.
    std::uint8_t Version(std::uint32_t* flags = nullptr)
    {
        const std::uint32_t word = U32();
        if (flags) *flags = word & 0xFFFFFF;
        return static_cast<std::uint8_t>(word >> 24);
    }
    void Skip(std::size_t bytes)
    {
        if (Has(bytes)) at_ += bytes;
    }
    // A string ended by a zero byte (or by the block's end), which is passed over.
    std::string_view String()
    {
        if (failed_) return {};
        const auto* start = data_ + at_;
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(start, 0, size_ - at_));
        const std::size_t length = end ? static_cast<std::size_t>(end - start) : size_ - at_;
        at_ += end ? length + 1 : length;
        return {reinterpret_cast<const char*>(start), length};
    }

    bool Ok() const { return !failed_; }
    std::size_t At() const { return at_; }
    std::size_t Left() const { return size_ - at_; }
    const std::uint8_t* Here() const { return data_ + at_; }

private:
    bool Has(std::size_t bytes)
    {
        if (failed_ || bytes > size_ - at_) {
            failed_ = true;
            return false;
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// A box inside a block held in memory: its type and where its body lies in the block.
struct TBox {
    std::uint32_t type = 0;
    std::size_t body = 0;
    std::size_t size = 0;
};

// Reads the header of the box at offset within a container of end bytes: size 0 reaches to
// the container's end, size 1 is followed by a 64-bit size. False when the header or the
// box does not fit the container.
bool BoxHeader(std::uint64_t offset, std::uint64_t end, const std::uint8_t* header, std::size_t headerBytes,
               std::uint32_t& type, std::uint64_t& body, std::uint64_t& bodySize)
{
    if (offset > end || end - offset < 8 || headerBytes < 8) return false;
    TByteReader reader(header, headerBytes);
    std::uint64_t size = reader.U32();
    type = reader.U32();
    std::uint64_t headerSize = 8;
    if (size == 1) {
        if (end - offset < 16 || headerBytes < 16) return false;
        size = reader.Unsigned(8);
        headerSize = 16;
    } else if (size == 0) {
        size = end - offset;
    }
    if (size < headerSize || size > end - offset) return false;
    body = offset + headerSize;
    bodySize = size - headerSize;
    return true;
}

// Calls visit(box) for each box of a block; false when one does not fit (or visit says so).
template <typename Visit>
bool ForEachBox(const std::uint8_t* data, std::size_t size, Visit visit)
{
    for (std::size_t at = 0; at < size;) {
        TBox box;
        std::uint64_t body = 0, bodySize = 0;
        if (!BoxHeader(at, size, data + at, size - at, box.type, body, bodySize)) return false;
        box.body = static_cast<std::size_t>(body);
        box.size = static_cast<std::size_t>(bodySize);
        if (!visit(box)) return false;
        at = box.body + box.size;
    }
    return true;
}

// What the metadata box says of one item.
struct TItemFacts {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    bool located = false;
    std::uint8_t constructionMethod = 0;
    std::vector<TAvifExtent> extents;  // as declared: relative to the file or to "idat"
    std::vector<std::uint16_t> properties;
};

class TMetaParser {
public:
    TMetaParser(TAvifByteSource& source, const std::vector<std::uint8_t>& meta, std::uint64_t metaOffset)
        : source_(source), meta_(meta), metaOffset_(metaOffset), fileSize_(source.Size())
    {
    }

    TAvifParse Parse(TAvifStill& still);

private:
    TByteReader BodyOf(const TBox& box) const { return {meta_.data() + box.body, box.size}; }
    // The facts gathered of an item this reader needs (the picture, its tiles, its alpha);
    // null for the others. Pointers last until the next Want.
    TItemFacts* Wanted(std::uint32_t id)
    {
        const auto found = index_.find(id);
        return found == index_.end() ? nullptr : &items_[found->second];
    }
    void Want(std::uint32_t id)
    {
        if (index_.emplace(id, items_.size()).second) items_.push_back(TItemFacts{id, 0, false, 0, {}, {}});
    }

    bool FindBoxes();
    bool ReadHandler();
    bool ReadPrimary();
    bool ReadReferences();
    bool ReadItemTypes();
    bool ReadInfoEntry(const TBox& box);
    bool ReadLocations();
    bool ReadProperties();
    bool ReadAssociations(const TBox& box);
    TAvifParse Resolve(const TItemFacts& facts, TAvifImageItem& item) const;
    TAvifParse ResolveGrid(const TItemFacts& facts, TAvifStill& still);
    bool ResolveExtents(const TItemFacts& facts, TAvifImageItem& item) const;
    bool IsAlpha(const TItemFacts& facts) const;

    TAvifByteSource& source_;
    const std::vector<std::uint8_t>& meta_;
    std::uint64_t metaOffset_;
    std::uint64_t fileSize_;
    TBox hdlr_, pitm_, iinf_, iloc_, iprp_, iref_, idat_;
    bool hasIdat_ = false;
    std::vector<TBox> propertyBoxes_;  // ipco's children: property n is propertyBoxes_[n - 1]
    std::uint32_t primary_ = 0;
    std::vector<TItemFacts> items_;                         // the primary item first
    std::unordered_map<std::uint32_t, std::size_t> index_;  // where an item's facts are in items_
    std::vector<std::uint32_t> alphaCandidates_;            // items with an "auxl" reference to the primary item
    std::vector<std::uint32_t> tiles_;                      // targets of the "dimg" reference of a grid, in order
    std::vector<std::uint32_t> premultipliedBy_;            // targets of "prem" references from the primary item
};

bool TMetaParser::FindBoxes()
{
    const std::pair<std::uint32_t, TBox*> wanted[] = {
        {FourCC("hdlr"), &hdlr_}, {FourCC("pitm"), &pitm_}, {FourCC("iinf"), &iinf_}, {FourCC("iloc"), &iloc_},
        {FourCC("iprp"), &iprp_}, {FourCC("iref"), &iref_}, {FourCC("idat"), &idat_}};
    TByteReader reader(meta_.data(), meta_.size());
    reader.Version();
    if (!reader.Ok()) return false;
    return ForEachBox(meta_.data() + 4, meta_.size() - 4, [&](TBox box) {
        box.body += 4;
        for (const auto& [type, target] : wanted) {
            if (box.type != type) continue;
            if (target->type != 0) return false;  // each box once
            *target = box;
            if (type == FourCC("idat")) hasIdat_ = true;
        }
        return true;
    });
}

bool TMetaParser::ReadHandler()
{
    TByteReader reader = BodyOf(hdlr_);
    reader.Version();
    reader.U32();  // pre_defined
    return reader.U32() == FourCC("pict") && reader.Ok();
}

bool TMetaParser::ReadPrimary()
{
    TByteReader reader = BodyOf(pitm_);
    primary_ = reader.Version() == 0 ? reader.U16() : reader.U32();
    if (!reader.Ok()) return false;
    Want(primary_);
    return true;
}

// The alpha candidates ("auxl" references to the primary item), the items the picture is
// premultiplied by ("prem" references from it) and the tiles of a grid ("dimg" from it).
bool TMetaParser::ReadReferences()
{
    if (iref_.type == 0) return true;
    TByteReader header = BodyOf(iref_);
    const std::size_t idBytes = header.Version() == 0 ? 2 : 4;
    if (!header.Ok()) return false;
    const std::uint8_t* children = meta_.data() + iref_.body + 4;
    return ForEachBox(children, iref_.size - 4, [&](const TBox& box) {
        TByteReader reader(children + box.body, box.size);
        const auto from = static_cast<std::uint32_t>(reader.Unsigned(idBytes));
        const std::uint16_t count = reader.U16();
        for (std::uint16_t i = 0; i < count && reader.Ok(); ++i) {
            const auto to = static_cast<std::uint32_t>(reader.Unsigned(idBytes));
            if (box.type == FourCC("auxl") && to == primary_ && alphaCandidates_.size() < kMaxAuxiliaryItems) {
                alphaCandidates_.push_back(from);
                Want(from);
            }
            if (box.type == FourCC("prem") && from == primary_ && premultipliedBy_.size() < kMaxAuxiliaryItems)
                premultipliedBy_.push_back(to);
            if (box.type == FourCC("dimg") && from == primary_) {
                if (tiles_.size() == kMaxGridTiles) return false;
                tiles_.push_back(to);
                Want(to);
            }
        }
        return reader.Ok();
    });
}

bool TMetaParser::ReadInfoEntry(const TBox& box)
{
    TByteReader reader = BodyOf(box);
    const std::uint8_t version = reader.Version();
    if (version < 2) return reader.Ok();  // no item type: nothing of ours
    const auto id = static_cast<std::uint32_t>(reader.Unsigned(version == 2 ? 2 : 4));
    reader.U16();  // protection index
    const std::uint32_t type = reader.U32();
    if (!reader.Ok()) return false;
    if (TItemFacts* item = Wanted(id)) {
        if (item->type != 0) return false;  // the same item twice
        item->type = type;
    }
    return true;
}

bool TMetaParser::ReadItemTypes()
{
    TByteReader reader = BodyOf(iinf_);
    const std::size_t countBytes = reader.Version() == 0 ? 2 : 4;
    reader.Skip(countBytes);
    if (!reader.Ok()) return false;
    const std::size_t skipped = 4 + countBytes;
    const std::uint8_t* children = meta_.data() + iinf_.body + skipped;
    return ForEachBox(children, iinf_.size - skipped, [&](TBox box) {
        box.body += iinf_.body + skipped;
        return box.type != FourCC("infe") || ReadInfoEntry(box);
    });
}

// Where the data of the wanted items lies ("iloc", versions 0 to 2).
bool TMetaParser::ReadLocations()
{
    TByteReader reader = BodyOf(iloc_);
    const std::uint8_t version = reader.Version();
    const std::uint8_t sizes = reader.U8();
    const std::uint8_t moreSizes = reader.U8();
    const std::size_t offsetBytes = sizes >> 4, lengthBytes = sizes & 15, baseBytes = moreSizes >> 4;
    const std::size_t indexBytes = version >= 1 ? moreSizes & 15 : 0;
    const auto isFieldSize = [](std::size_t bytes) { return bytes == 0 || bytes == 4 || bytes == 8; };
    if (version > 2 || !isFieldSize(offsetBytes) || !isFieldSize(lengthBytes) || !isFieldSize(baseBytes) ||
        !isFieldSize(indexBytes))
        return false;
    const std::uint32_t count = version < 2 ? reader.U16() : reader.U32();
    for (std::uint32_t i = 0; i < count && reader.Ok(); ++i) {
        const auto id = static_cast<std::uint32_t>(reader.Unsigned(version < 2 ? 2 : 4));
        const std::uint8_t method = version >= 1 ? reader.U16() & 15 : 0;
        const std::uint16_t dataReference = reader.U16();
        const std::uint64_t base = reader.Unsigned(baseBytes);
        const std::uint16_t extentCount = reader.U16();
        TItemFacts* item = Wanted(id);
        if (item && item->located) return false;  // the same item twice
        if (item) {
            item->located = true;
            item->constructionMethod = dataReference == 0 ? method : 0xFF;
        }
        for (std::uint16_t e = 0; e < extentCount && reader.Ok(); ++e) {
            reader.Skip(indexBytes);
            const std::uint64_t offset = reader.Unsigned(offsetBytes);
            const std::uint64_t length = reader.Unsigned(lengthBytes);
            if (!item) continue;
            if (offset > UINT64_MAX - base) return false;
            item->extents.push_back({base + offset, length});
        }
    }
    return reader.Ok();
}

bool TMetaParser::ReadAssociations(const TBox& box)
{
    TByteReader reader = BodyOf(box);
    std::uint32_t flags = 0;
    const std::uint8_t version = reader.Version(&flags);
    const std::uint32_t count = reader.U32();
    for (std::uint32_t i = 0; i < count && reader.Ok(); ++i) {
        const auto id = static_cast<std::uint32_t>(reader.Unsigned(version < 1 ? 2 : 4));
        const std::uint8_t associations = reader.U8();
        TItemFacts* item = Wanted(id);
        if (item && !item->properties.empty()) return false;  // the same item twice
        for (std::uint8_t a = 0; a < associations && reader.Ok(); ++a) {
            const std::uint16_t index = (flags & 1) ? reader.U16() & 0x7FFF : reader.U8() & 0x7F;
            if (!item || index == 0) continue;
            if (index > propertyBoxes_.size()) return false;
            item->properties.push_back(index);
        }
    }
    return reader.Ok();
}

bool TMetaParser::ReadProperties()
{
    std::vector<TBox> associations;
    const std::uint8_t* children = meta_.data() + iprp_.body;
    const bool fits = ForEachBox(children, iprp_.size, [&](TBox box) {
        box.body += iprp_.body;
        if (box.type == FourCC("ipma")) associations.push_back(box);
        if (box.type != FourCC("ipco")) return true;
        if (!propertyBoxes_.empty()) return false;
        const std::size_t start = box.body;
        return ForEachBox(meta_.data() + start, box.size, [&](TBox property) {
            property.body += start;
            propertyBoxes_.push_back(property);
            return true;
        });
    });
    if (!fits) return false;
    for (const TBox& box : associations)
        if (!ReadAssociations(box)) return false;
    return true;
}

// The bytes of an item's data in the file: "idat" extents moved to where that box lies,
// lengths of 0 (the rest) made whole, everything inside the file (or the box).
bool TMetaParser::ResolveExtents(const TItemFacts& facts, TAvifImageItem& item) const
{
    std::uint64_t start = 0, end = fileSize_;
    if (facts.constructionMethod == 1) {
        if (!hasIdat_) return false;
        start = metaOffset_ + idat_.body;
        end = start + idat_.size;
    } else if (facts.constructionMethod != 0) {
        return false;
    }
    if (facts.extents.empty()) return false;
    item.dataBytes = 0;
    for (TAvifExtent extent : facts.extents) {
        if (extent.offset > end - start) return false;
        extent.offset += start;
        if (extent.length == 0) extent.length = end - extent.offset;
        if (extent.length > end - extent.offset) return false;
        item.dataBytes += extent.length;
        if (item.dataBytes > fileSize_) return false;  // extents that overlap to claim more than the file
        item.extents.push_back(extent);
    }
    return item.dataBytes > 0;
}

bool ReadAv1Config(TByteReader reader, TAvifImageItem& item)
{
    const std::uint8_t markerAndVersion = reader.U8();
    reader.U8();  // profile and level
    const std::uint8_t bits = reader.U8();
    reader.U8();  // presentation delay
    if (!reader.Ok() || markerAndVersion != 0x81) return false;
    const bool highDepth = bits & 0x40, twelveBits = bits & 0x20;
    item.bitDepth = highDepth ? (twelveBits ? 12 : 10) : 8;
    item.monochrome = bits & 0x10;
    item.subsamplingX = (bits >> 3) & 1;
    item.subsamplingY = (bits >> 2) & 1;
    item.configUnits.assign(reader.Here(), reader.Here() + reader.Left());
    return true;
}

// The colour description of an item's first "colr" box of type nclx, if any.
TAvifColour ColourOf(TByteReader reader)
{
    TAvifColour colour;
    if (reader.U32() != FourCC("nclx")) return colour;
    colour.primaries = reader.U16();
    colour.transfer = reader.U16();
    colour.matrix = reader.U16();
    colour.fullRange = reader.U8() & 0x80;
    colour.present = reader.Ok();
    return colour;
}

TAvifParse TMetaParser::Resolve(const TItemFacts& facts, TAvifImageItem& item) const
{
    if (facts.type != FourCC("av01") || !facts.located) return TAvifParse::Damaged;
    item.id = facts.id;
    bool hasConfig = false, hasSize = false;
    for (const std::uint16_t index : facts.properties) {
        const TBox& box = propertyBoxes_[index - 1];
        TByteReader reader = BodyOf(box);
        if (box.type == FourCC("av1C")) {
            if (hasConfig || !ReadAv1Config(reader, item)) return TAvifParse::Damaged;
            hasConfig = true;
        } else if (box.type == FourCC("ispe")) {
            reader.Version();
            item.width = reader.U32();
            item.height = reader.U32();
            if (!reader.Ok()) return TAvifParse::Damaged;
            hasSize = true;
        } else if (box.type == FourCC("colr") && !item.colour.present) {
            item.colour = ColourOf(reader);
        }
    }
    if (!hasConfig || !hasSize || !IsAcceptedSize(item.width, item.height)) return TAvifParse::Damaged;
    return ResolveExtents(facts, item) ? TAvifParse::Ok : TAvifParse::Damaged;
}

bool SameFormat(const TAvifImageItem& a, const TAvifImageItem& b)
{
    return a.width == b.width && a.height == b.height && a.bitDepth == b.bitDepth && a.monochrome == b.monochrome &&
           a.subsamplingX == b.subsamplingX && a.subsamplingY == b.subsamplingY;
}

// A grid: its own data gives the tiles' layout and the picture's size; the tiles ("dimg"
// references, in order) must all be AV1 pictures of one size and format that cover the
// picture, with no row or column of tiles wholly outside it, and with even sides where the
// chroma is subsampled (so the tiles' chroma meets without a gap).
TAvifParse TMetaParser::ResolveGrid(const TItemFacts& facts, TAvifStill& still)
{
    TAvifImageItem grid;
    if (!facts.located || !ResolveExtents(facts, grid) || grid.dataBytes < 8 || grid.dataBytes > kMaxGridBytes)
        return TAvifParse::Damaged;
    std::uint8_t bytes[kMaxGridBytes];
    std::size_t read = 0;
    for (const TAvifExtent& extent : grid.extents) {
        if (!source_.Read(extent.offset, bytes + read, static_cast<std::size_t>(extent.length)))
            return TAvifParse::Damaged;
        read += static_cast<std::size_t>(extent.length);
    }
    TByteReader reader(bytes, read);
    const std::uint8_t version = reader.U8();
    const std::size_t sizeBytes = (reader.U8() & 1) ? 4 : 2;
    still.gridRows = reader.U8() + 1u;
    still.gridColumns = reader.U8() + 1u;
    still.width = static_cast<std::uint32_t>(reader.Unsigned(sizeBytes));
    still.height = static_cast<std::uint32_t>(reader.Unsigned(sizeBytes));
    if (!reader.Ok() || version != 0 || !IsAcceptedSize(still.width, still.height) ||
        tiles_.size() != std::size_t{still.gridRows} * still.gridColumns)
        return TAvifParse::Damaged;

    still.tiles.resize(tiles_.size());
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const TItemFacts* tile = Wanted(tiles_[i]);
        if (!tile || Resolve(*tile, still.tiles[i]) != TAvifParse::Ok || !SameFormat(still.tiles[i], still.tiles[0]))
            return TAvifParse::Damaged;
    }
    const TAvifImageItem& first = still.tiles[0];
    const auto covers = [](std::uint64_t tiles, std::uint64_t side, std::uint64_t size) {
        return tiles * side >= size && (tiles - 1) * side < size;
    };
    if (!covers(still.gridColumns, first.width, still.width) || !covers(still.gridRows, first.height, still.height) ||
        (first.subsamplingX && first.width % 2 != 0) || (first.subsamplingY && first.height % 2 != 0))
        return TAvifParse::Damaged;
    const TAvifColour described = still.colour.colour;
    still.colour = first;
    if (described.present) still.colour.colour = described;
    return TAvifParse::Ok;
}

bool TMetaParser::IsAlpha(const TItemFacts& facts) const
{
    for (const std::uint16_t index : facts.properties) {
        const TBox& box = propertyBoxes_[index - 1];
        if (box.type != FourCC("auxC")) continue;
        TByteReader reader = BodyOf(box);
        reader.Version();
        const std::string_view kind = reader.String();
        return reader.Ok() &&
               (kind == "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha" || kind == "urn:mpeg:hevc:2015:auxid:1");
    }
    return false;
}

TAvifParse TMetaParser::Parse(TAvifStill& still)
{
    if (!FindBoxes()) return TAvifParse::Damaged;
    if (hdlr_.type == 0 || pitm_.type == 0 || iinf_.type == 0 || iloc_.type == 0 || iprp_.type == 0)
        return TAvifParse::Damaged;
    if (!ReadHandler() || !ReadPrimary() || !ReadReferences() || !ReadItemTypes() || !ReadLocations() ||
        !ReadProperties())
        return TAvifParse::Damaged;

    const TItemFacts primary = items_.front();
    for (const std::uint16_t index : primary.properties) {
        const TBox& box = propertyBoxes_[index - 1];
        TByteReader reader = BodyOf(box);
        if (box.type == FourCC("irot")) still.turns = reader.U8() & 3;
        if (box.type == FourCC("imir")) still.mirror = reader.U8() & 1;
        if (box.type == FourCC("colr") && !still.colour.colour.present) still.colour.colour = ColourOf(reader);
        if (!reader.Ok()) return TAvifParse::Damaged;
    }
    const TAvifParse parsed =
        primary.type == FourCC("grid") ? ResolveGrid(primary, still) : Resolve(primary, still.colour);
    if (parsed != TAvifParse::Ok) return parsed;
    if (still.tiles.empty()) {
        still.width = still.colour.width;
        still.height = still.colour.height;
    }
    for (const std::uint32_t id : alphaCandidates_) {
        const TItemFacts& candidate = *Wanted(id);
        if (!IsAlpha(candidate)) continue;
        if (candidate.type == FourCC("grid")) return TAvifParse::Unsupported;
        if (Resolve(candidate, still.alpha) != TAvifParse::Ok || still.alpha.width != still.width ||
            still.alpha.height != still.height)
            return TAvifParse::Damaged;
        still.hasAlpha = true;
        still.alphaPremultiplied =
            std::find(premultipliedBy_.begin(), premultipliedBy_.end(), id) != premultipliedBy_.end();
        break;
    }
    return TAvifParse::Ok;
}

// Reads the header of the top-level box at offset; false when it does not fit the file.
bool TopBox(TAvifByteSource& source, std::uint64_t offset, std::uint32_t& type, std::uint64_t& body,
            std::uint64_t& bodySize)
{
    const std::uint64_t size = source.Size();
    if (offset > size) return false;
    std::uint8_t header[16];
    const std::size_t headerBytes = static_cast<std::size_t>(std::min<std::uint64_t>(16, size - offset));
    return source.Read(offset, header, headerBytes) &&
           BoxHeader(offset, size, header, headerBytes, type, body, bodySize);
}

bool HasAvifBrand(TAvifByteSource& source, std::uint64_t body, std::uint64_t bodySize)
{
    if (bodySize < 8 || bodySize > 1024 || bodySize % 4 != 0) return false;
    std::vector<std::uint8_t> brands(static_cast<std::size_t>(bodySize));
    if (!source.Read(body, brands.data(), brands.size())) return false;
    for (std::size_t at = 0; at < brands.size(); at += at == 0 ? 8 : 4) {
        const std::string_view brand(reinterpret_cast<const char*>(brands.data()) + at, 4);
        if (brand == "avif" || brand == "avis" || brand == "mif1") return true;
    }
    return false;
}

}  // namespace

TAvifParse ParseAvifContainer(TAvifByteSource& source, TAvifStill& still)
{
    const std::uint64_t fileSize = source.Size();
    std::uint32_t type = 0;
    std::uint64_t body = 0, bodySize = 0;
    if (!TopBox(source, 0, type, body, bodySize) || type != FourCC("ftyp") || !HasAvifBrand(source, body, bodySize))
        return TAvifParse::Damaged;
    // Every top-level box must fit the file (one reaching past it is a truncated file), and
    // there is one metadata box.
    bool sequence = false, hasMeta = false;
    std::uint64_t meta = 0, metaSize = 0;
    for (std::uint64_t at = body + bodySize; at < fileSize; at = body + bodySize) {
        if (!TopBox(source, at, type, body, bodySize)) return TAvifParse::Damaged;
        if (type == FourCC("moov")) sequence = true;
        if (type != FourCC("meta")) continue;
        if (hasMeta) return TAvifParse::Damaged;
        hasMeta = true;
        meta = body;
        metaSize = bodySize;
    }
    if (hasMeta) {
        if (metaSize > kMaxMetaBytes) return TAvifParse::Unsupported;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(metaSize));
        if (!source.Read(meta, bytes.data(), bytes.size())) return TAvifParse::Damaged;
        return TMetaParser(source, bytes, meta).Parse(still);
    }
    return sequence ? TAvifParse::Unsupported : TAvifParse::Damaged;
}

}  // namespace tapistro::imaging
