// The reading of AVIF boxes on small files built here box by box: what a well-formed file
// yields, and that sizes and offsets that do not fit the file, missing boxes and pictures
// past the limits are refused before any of their data is read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/AvifContainer.h"

namespace tapistro::imaging::test {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Writes the low size bytes of value, most significant first, as box fields are stored: Put(bytes,
// 0x0102, 4) appends 00 00 01 02. Higher bits that do not fit are dropped without a word, so size,
// which must not exceed 8, has to match the width of the field.
void Put(TBytes& bytes, std::uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Adds no length and no terminating zero; a box field that needs a terminator gets it from the
// caller.
void PutText(TBytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The result grows in a vector of its own, so a caller may pass the variable it assigns to, as in
// infos = Cat({infos, ...}).
TBytes Cat(std::initializer_list<TBytes> pieces)
{
    TBytes all;
    for (const TBytes& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// The size field counts its own header: a 6-byte body gives 14. The type must have four
// characters, or both the size and the start of the body would be wrong.
TBytes Box(const std::string& type, const TBytes& body)
{
    TBytes box;
    Put(box, 8 + body.size(), 4);
    PutText(box, type);
    return Cat({box, body});
}

// The version takes the top byte of a 4-byte word and the flags the lower 24 bits, so flags must
// stay below 1 << 24. With this word the whole box is 12 bytes longer than its body.
TBytes FullBox(const std::string& type, int version, std::uint32_t flags, const TBytes& body)
{
    TBytes header;
    Put(header, static_cast<std::uint64_t>(version) << 24 | flags, 4);
    return Box(type, Cat({header, body}));
}

// What the built file holds; each case changes one thing of the well-formed default.
struct TLayout {
    std::string brand = "avif";
    // Each of these set to false leaves its box out altogether: "hdlr", "pitm", "av1C" and "ispe"
    // in that order.
    bool handler = true, primary = true, config = true, size = true;
    std::string itemType = "av01";
    std::uint32_t width = 4, height = 2;
    // Also sets field widths: below 2 the item count and ids take 2 bytes, from 2 on they take 4.
    // The construction method is written only from version 1 on.
    int ilocVersion = 0;
    int constructionMethod = 0;    // 1: the data in "idat"
    std::int64_t extentShift = 0;  // added to the data's true offset
    std::int64_t lengthShift = 0;  // added to its true length
    bool lengthToEnd = false;      // length 0: the rest of the file
    std::uint64_t baseOffset = 0;  // non-zero: an 8-byte base offset, taken off the extent's
    // Added to every property number in "ipma" while the properties themselves stay as they are,
    // so the numbers point elsewhere or at nothing.
    int propertyIndexShift = 0;
    bool alpha = false, premultiplied = false;
    // -1 writes no "irot" or "imir" box; other values become the single byte of its body.
    int turns = -1, mirror = -1;
    std::string mdatSize = "plain";  // "to end" (size 0) or "64-bit" (size 1)
    // Run by Build on the finished bytes, for faults the other fields cannot express. Nothing is
    // recomputed afterwards, so a change that alters the length also makes the stored offsets
    // wrong.
    std::function<void(TBytes&)> mutate;
};

// The 12 bytes stored as an item's data. The tests compare them with what the parsed extents point
// at, so a wrong offset or length shows up.
const TBytes kData = {0x12, 0x00, 0x0A, 0x0B, 0, 0, 0, 0x24, 0x4F, 0x7E, 0x7F, 0x00};
// Appended to the four leading bytes of the picture's "av1C" box and expected back unchanged in
// configUnits.
const TBytes kConfigUnits = {0x0A, 0x0B, 0, 0, 0, 0x24};

// One "iloc" entry with a single extent. The widths written here must agree with the two size
// bytes that Meta puts at the start of the box; a reader takes them from there, so changing one
// side alone shifts every field after it.
TBytes ItemLocation(const TLayout& layout, std::uint32_t id, std::uint64_t offset, std::uint64_t length)
{
    TBytes entry;
    Put(entry, id, layout.ilocVersion < 2 ? 2 : 4);
    if (layout.ilocVersion >= 1) Put(entry, layout.constructionMethod, 2);
    Put(entry, 0, 2);  // this file
    if (layout.baseOffset) Put(entry, layout.baseOffset, 8);
    Put(entry, 1, 2);
    // With a base of 20 and data at 400, the entry stores 380. With a base of ~0 the unsigned
    // subtraction wraps to offset + 1, and adding the base back wraps again to the true offset; a
    // parser that did not check the addition would therefore find good data.
    Put(entry, offset - layout.baseOffset, 8);
    Put(entry, length, 8);
    return entry;
}

// The metadata box, the data of both items at dataOffset (the alpha's after the picture's).
TBytes Meta(const TLayout& layout, std::uint64_t dataOffset)
{
    // The sum is turned into an unsigned value: 12 bytes with a shift of -20 become 2^64 - 8.
    // Added to the offset without an overflow check, that would end inside the file.
    const std::uint64_t length = layout.lengthToEnd ? 0 : kData.size() + layout.lengthShift;
    const std::uint64_t offset = dataOffset + layout.extentShift;
    // Each half byte is a field width: 8 for extent offsets, 8 for lengths, then 8 or 0 for the
    // base offset, and 0 for the extent index. Fixed 8-byte fields keep the box the same size
    // whatever the offsets are.
    TBytes locations = {0x88, static_cast<std::uint8_t>(layout.baseOffset ? 0x80 : 0x00)};
    Put(locations, layout.alpha ? 2 : 1, layout.ilocVersion < 2 ? 2 : 4);
    locations = Cat({locations, ItemLocation(layout, 1, offset, length)});
    // The alpha's data follows the picture's, 12 bytes on. The extent shift moves both items, but
    // the length shift applies to the picture alone.
    if (layout.alpha) locations = Cat({locations, ItemLocation(layout, 2, offset + kData.size(), kData.size())});

    TBytes infos;
    Put(infos, layout.alpha ? 2 : 1, 2);
    // Item id 1 and a protection index of 0, two bytes each; the type and an empty,
    // zero-terminated name follow.
    TBytes colourInfo = {0, 1, 0, 0};
    PutText(colourInfo, layout.itemType);
    colourInfo.push_back(0);
    infos = Cat({infos, FullBox("infe", 2, 0, colourInfo)});
    if (layout.alpha) infos = Cat({infos, FullBox("infe", 2, 0, {0, 2, 0, 0, 'a', 'v', '0', '1', 0})});

    // The properties, numbered from 1 in their box, and which of them each item has.
    std::vector<TBytes> properties;
    std::vector<int> colourProperties, alphaProperties;
    // A property's number is its place in the list once pushed, so the order of the add calls
    // decides the numbers, and leaving one property out renumbers those after it.
    const auto add = [&](const TBytes& property, std::vector<int>& owner) {
        properties.push_back(property);
        owner.push_back(static_cast<int>(properties.size()));
    };
    TBytes config = {0x81, 0x00, 0x0C, 0x00};
    config.insert(config.end(), kConfigUnits.begin(), kConfigUnits.end());
    TBytes dimensions;
    Put(dimensions, layout.width, 4);
    Put(dimensions, layout.height, 4);
    if (layout.config) add(Box("av1C", config), colourProperties);
    if (layout.size) add(FullBox("ispe", 0, 0, dimensions), colourProperties);
    // Colour given by code numbers: the last of the three 16-bit values is the matrix, 1, and the
    // top bit of the final byte marks full range. The well-formed cases check both.
    add(Box("colr", {'n', 'c', 'l', 'x', 0, 1, 0, 13, 0, 1, 0x80}), colourProperties);
    if (layout.turns >= 0) add(Box("irot", {static_cast<std::uint8_t>(layout.turns)}), colourProperties);
    if (layout.mirror >= 0) add(Box("imir", {static_cast<std::uint8_t>(layout.mirror)}), colourProperties);
    if (layout.alpha) {
        // The third byte differs from the picture's 0x0C by the bit for monochrome, which the
        // alpha test expects to find set.
        add(Box("av1C", {0x81, 0x00, 0x1C, 0x00}), alphaProperties);
        // Holds only while both config and size are on: "av1C" is then number 1 and "ispe" number
        // 2. Without either, this number would name another property.
        alphaProperties.push_back(2);  // the picture's size
        TBytes kind;
        PutText(kind, "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha");
        kind.push_back(0);
        add(FullBox("auxC", 0, 0, kind), alphaProperties);
    }
    TBytes container;
    for (const TBytes& property : properties)
        container = Cat({container, property});
    TBytes associations;
    // The count must equal the entries the loop below writes. An entry is a 2-byte item id, a
    // 1-byte number of properties and one byte for each property.
    Put(associations, layout.alpha ? 2 : 1, 4);
    int id = 1;
    for (const std::vector<int>* owned : {&colourProperties, &alphaProperties}) {
        // The list holds both items' properties, so without this stop a file with no alpha would
        // get an entry for item 2 beyond the count of 1.
        if (id == 2 && !layout.alpha) break;
        Put(associations, id++, 2);
        Put(associations, owned->size(), 1);
        // By default the numbers are 1, 2 and 3; a shift of 9 makes them 10, 11 and 12, past the
        // three properties in the container.
        for (const int index : *owned)
            Put(associations, index + layout.propertyIndexShift, 1);
    }

    // Four zero bytes, the handler type, twelve reserved bytes and an empty, zero-terminated name:
    // 21 bytes.
    TBytes handler = {0, 0, 0, 0, 'p', 'i', 'c', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    TBytes meta;
    if (layout.handler) meta = Cat({meta, FullBox("hdlr", 0, 0, handler)});
    if (layout.primary) meta = Cat({meta, FullBox("pitm", 0, 0, {0, 1})});
    meta = Cat({meta, FullBox("iloc", layout.ilocVersion, 0, locations), FullBox("iinf", 0, 0, infos),
                Box("iprp", Cat({Box("ipco", container), FullBox("ipma", 0, 0, associations)}))});
    if (layout.alpha) {
        // A reference lists the item it comes from, a count, then the items it points to. "auxl"
        // runs from the alpha (2) to the picture (1), while "prem" runs the other way, from the
        // picture to its alpha.
        TBytes references = Box("auxl", {0, 2, 0, 1, 0, 1});
        if (layout.premultiplied) references = Cat({references, Box("prem", {0, 1, 0, 1, 0, 2})});
        meta = Cat({meta, FullBox("iref", 0, 0, references)});
    }
    return meta;
}

TBytes Data(const TLayout& layout)
{
    return layout.alpha ? Cat({kData, kData}) : kData;
}

// The whole file: "ftyp", "meta" (with "idat" holding the data, or the data in "mdat").
TBytes Build(const TLayout& layout)
{
    // Brand, a 4-byte minor version and two compatible brands make a 24-byte box with its header.
    // The refusal cases rely on this: one cuts the file at 24, another overwrites the compatible
    // brands at 16 and 20.
    TBytes brands;
    PutText(brands, layout.brand);
    Put(brands, 0, 4);
    PutText(brands, "mif1miaf");
    const TBytes fileType = Box("ftyp", brands);
    // The meta box's size does not depend on the offsets in it (fixed 8-byte fields), so it
    // is built once to learn where the data goes, then again with that offset.
    const auto metaFor = [&](std::uint64_t dataOffset) {
        TBytes body = Meta(layout, dataOffset);
        if (layout.constructionMethod == 1) body = Cat({body, Box("idat", Data(layout))});
        return FullBox("meta", 0, 0, body);
    };
    const std::size_t metaSize = metaFor(0).size();
    TBytes file;
    // Offsets here count from the start of the "idat" contents, so the data is at 0 and one build
    // is enough. No "mdat" box is written.
    if (layout.constructionMethod == 1) {
        file = Cat({fileType, metaFor(0)});
    } else {
        // A 64-bit size adds 8 bytes to the header, and the data offset must include them or each
        // extent would start 8 bytes early.
        const std::size_t header = layout.mdatSize == "64-bit" ? 16 : 8;
        file = Cat({fileType, metaFor(fileType.size() + metaSize + header)});
        TBytes mdat;
        if (layout.mdatSize == "64-bit") {
            // A 32-bit size of 1 says that the real size follows the type in 8 bytes; that size
            // counts the full 16-byte header, 28 for 12 bytes of data.
            Put(mdat, 1, 4);
            PutText(mdat, "mdat");
            Put(mdat, 16 + Data(layout).size(), 8);
        } else {
            Put(mdat, layout.mdatSize == "to end" ? 0 : 8 + Data(layout).size(), 4);
            PutText(mdat, "mdat");
        }
        file = Cat({file, mdat, Data(layout)});
    }
    if (layout.mutate) layout.mutate(file);
    return file;
}

// Gives the parser a byte vector as if it were a file. A read that does not fit fails as a whole
// and leaves the target untouched.
class TMemorySource : public TAvifByteSource {
public:
    // Keeps a reference, not a copy, so the vector must outlive the source.
    explicit TMemorySource(const TBytes& bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool Read(std::uint64_t offset, std::uint8_t* target, std::size_t size) override
    {
        // The offset is tested first so that the subtraction cannot wrap. With 10 bytes, offset 8
        // and size 4, 4 > 2 refuses the read; the sum offset + size is avoided because it could
        // overflow.
        if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
        // An empty vector may give a null data(), which memcpy must not receive even for zero
        // bytes.
        if (size != 0) std::memcpy(target, bytes_.data() + offset, size);
        return true;
    }

private:
    const TBytes& bytes_;
};

TAvifParse Parse(const TBytes& file, TAvifStill& still)
{
    TMemorySource source(file);
    return ParseAvifContainer(source, still);
}

// The concatenated bytes an item's extents point at.
TBytes DataOf(const TBytes& file, const TAvifImageItem& item)
{
    // Ranges are not checked here, so callers first assert that parsing gave Ok. The offsets are
    // taken from the start of the file, also for data in "idat", where the stored offset was 0.
    TBytes data;
    for (const TAvifExtent& extent : item.extents)
        data.insert(data.end(), file.begin() + static_cast<std::ptrdiff_t>(extent.offset),
                    file.begin() + static_cast<std::ptrdiff_t>(extent.offset + extent.length));
    return data;
}

// Writes a big-endian 32-bit value over the size field of the first box of the type.
std::function<void(TBytes&)> SetBoxSize(const std::string& type, std::uint32_t size)
{
    // Captures by value because the function is kept in the layout and runs later in Build, when
    // the arguments are gone.
    return [type, size](TBytes& file) {
        // The size field is the four bytes before the type. The type must occur in the file and
        // its first occurrence must be the box meant; if it were absent, the last four bytes of
        // the file would be overwritten.
        const auto at = std::search(file.begin(), file.end(), type.begin(), type.end()) - file.begin() - 4;
        for (int i = 0; i < 4; ++i)
            file[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    };
}

TEST(AvifContainer, WellFormedLayoutsYieldThePictureItsDataAndProperties)
{
    // The cases differ only in how the file states where things are, so one set of expectations
    // serves them all.
    const struct {
        const char* name;
        TLayout layout;
    } cases[] = {
        {"plain", {}},
        {"data box reaching to the end (size 0)",
         [] {
             TLayout l;
             l.mdatSize = "to end";
             return l;
         }()},
        {"data box with a 64-bit size",
         [] {
             TLayout l;
             l.mdatSize = "64-bit";
             return l;
         }()},
        {"length 0: the rest of the file",
         [] {
             TLayout l;
             // "mdat" is the last box, so the rest of the file is exactly the 12 bytes of data,
             // and dataBytes must come back as 12 and not as the stored 0.
             l.lengthToEnd = true;
             return l;
         }()},
        {"location box version 1",
         [] {
             TLayout l;
             l.ilocVersion = 1;
             return l;
         }()},
        {"location box version 2",
         [] {
             TLayout l;
             l.ilocVersion = 2;
             return l;
         }()},
        {"data kept in the metadata box",
         [] {
             TLayout l;
             // Needs the location version set above: version 0 has no field for the construction
             // method, and ItemLocation would leave it out.
             l.ilocVersion = 1;
             l.constructionMethod = 1;
             return l;
         }()},
        {"with a base offset",
         [] {
             TLayout l;
             l.baseOffset = 20;
             return l;
         }()},
        {"only the sequence brand",
         [] {
             TLayout l;
             // Only the main brand changes; the compatible brands and the still picture in "meta"
             // remain, so the file is accepted.
             l.brand = "avis";
             return l;
         }()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const TBytes file = Build(test.layout);
        TAvifStill still;
        // Stops the test on failure, since DataOf would otherwise use extents that were never
        // checked.
        ASSERT_EQ(Parse(file, still), TAvifParse::Ok);
        EXPECT_EQ(DataOf(file, still.colour), kData);
        EXPECT_EQ(still.colour.dataBytes, kData.size());
        EXPECT_EQ(still.colour.configUnits, kConfigUnits);
        EXPECT_EQ(still.colour.width, 4u);
        EXPECT_EQ(still.colour.height, 2u);
        EXPECT_EQ(still.colour.bitDepth, 8);
        EXPECT_EQ(still.colour.subsamplingX, 1);
        EXPECT_EQ(still.colour.subsamplingY, 1);
        EXPECT_FALSE(still.colour.monochrome);
        EXPECT_TRUE(still.colour.colour.present);
        EXPECT_EQ(still.colour.colour.matrix, 1);
        EXPECT_TRUE(still.colour.colour.fullRange);
        EXPECT_FALSE(still.hasAlpha);
        // With neither "irot" nor "imir" in the file, turns is 0 and mirror is -1, because mirror
        // 0 is itself a mode.
        EXPECT_EQ(still.turns, 0);
        EXPECT_EQ(still.mirror, -1);
    }
}

TEST(AvifContainer, AlphaItemRotationAndMirrorAreFound)
{
    TLayout layout;
    layout.alpha = true;
    layout.turns = 3;
    layout.mirror = 1;
    for (const bool premultiplied : {false, true}) {
        layout.premultiplied = premultiplied;
        const TBytes file = Build(layout);
        TAvifStill still;
        ASSERT_EQ(Parse(file, still), TAvifParse::Ok);
        ASSERT_TRUE(still.hasAlpha);
        EXPECT_EQ(still.alpha.id, 2u);
        EXPECT_TRUE(still.alpha.monochrome);
        // The alpha has no size box of its own; it gets the width from the "ispe" property it
        // shares with the picture.
        EXPECT_EQ(still.alpha.width, 4u);
        EXPECT_EQ(DataOf(file, still.alpha), kData);
        EXPECT_EQ(still.alphaPremultiplied, premultiplied);
        EXPECT_EQ(still.turns, 3);
        EXPECT_EQ(still.mirror, 1);
    }
}

TEST(AvifContainer, BadSizesOffsetsAndMissingBoxesAreRefused)
{
    const TBytes plain = Build({});
    // Builds the changed file at once, so the table below holds finished bytes and an entry shows
    // just its difference from the default.
    const auto layout = [](auto change) {
        TLayout l;
        change(l);
        return Build(l);
    };
    // The data ends the file, which lets small changes test the exact limit: an extent shift of 1
    // moves 12 bytes one past the end, and a length shift of 1 asks for 13 where 12 remain.
    const struct {
        const char* name;
        TBytes file;
        TAvifParse expected;
    } cases[] = {
        {"empty", {}, TAvifParse::Damaged},
        {"only the file type box", TBytes(plain.begin(), plain.begin() + 24), TAvifParse::Damaged},
        {"cut inside the metadata box", TBytes(plain.begin(), plain.begin() + 60), TAvifParse::Damaged},
        {"cut inside the data", TBytes(plain.begin(), plain.end() - 1), TAvifParse::Damaged},
        {"data past the end of the file", layout([](TLayout& l) { l.extentShift = 1; }), TAvifParse::Damaged},
        {"data longer than the file", layout([](TLayout& l) { l.lengthShift = 1; }), TAvifParse::Damaged},
        {"data far past the file", layout([](TLayout& l) { l.extentShift = 1ll << 40; }), TAvifParse::Damaged},
        {"length that wraps round", layout([](TLayout& l) { l.lengthShift = -20; }), TAvifParse::Damaged},
        {"base and offset that overflow", layout([](TLayout& l) { l.baseOffset = ~0ull; }), TAvifParse::Damaged},
        {"data in a missing idat box", layout([](TLayout& l) {
             l.ilocVersion = 1;
             l.constructionMethod = 1;
             l.mutate = [](TBytes& f) {
                 const std::string idat = "idat";
                 // Renaming the box keeps its size and all offsets valid, so the only thing wrong
                 // is that no "idat" can be found.
                 std::copy_n("free", 4, std::search(f.begin(), f.end(), idat.begin(), idat.end()));
             };
         }),
         TAvifParse::Damaged},
        {"data made by reference to an item", layout([](TLayout& l) {
             l.ilocVersion = 1;
             l.constructionMethod = 2;
         }),
         TAvifParse::Damaged},
        {"size past the side limit", layout([](TLayout& l) { l.width = 65536; }), TAvifParse::Damaged},
        {"size past the pixel limit", layout([](TLayout& l) {
             // Each side is one below the value of the side limit case, but together they make
             // 4,294,836,225 pixels, which still fits in 32 unsigned bits.
             l.width = 65535;
             l.height = 65535;
         }),
         TAvifParse::Damaged},
        {"no size", layout([](TLayout& l) { l.height = 0; }), TAvifParse::Damaged},
        {"no size property", layout([](TLayout& l) { l.size = false; }), TAvifParse::Damaged},
        {"no decoder configuration", layout([](TLayout& l) { l.config = false; }), TAvifParse::Damaged},
        {"no primary item", layout([](TLayout& l) { l.primary = false; }), TAvifParse::Damaged},
        {"no picture handler", layout([](TLayout& l) { l.handler = false; }), TAvifParse::Damaged},
        {"a brand of another format", layout([](TLayout& l) {
             l.brand = "heic";
             l.mutate = [](TBytes& f) {
                 // Both compatible brands must go as well; leaving "mif1" or "miaf" would change
                 // more than the main brand's case is meant to show.
                 std::copy_n("msf1", 4, f.begin() + 16);
                 std::copy_n("msf1", 4, f.begin() + 20);
             };
         }),
         TAvifParse::Damaged},
        {"a picture of another coding", layout([](TLayout& l) { l.itemType = "hvc1"; }), TAvifParse::Damaged},
        {"property number past the properties", layout([](TLayout& l) { l.propertyIndexShift = 9; }),
         TAvifParse::Damaged},
        {"property larger than its container", layout([](TLayout& l) { l.mutate = SetBoxSize("ispe", 0xFFFFFFF0); }),
         TAvifParse::Damaged},
        {"property size below its header", layout([](TLayout& l) { l.mutate = SetBoxSize("ispe", 7); }),
         TAvifParse::Damaged},
        {"metadata box larger than the file", layout([](TLayout& l) { l.mutate = SetBoxSize("meta", 0x7FFFFFFF); }),
         TAvifParse::Damaged},
        {"64-bit size larger than the file", layout([](TLayout& l) {
             l.mdatSize = "64-bit";
             l.mutate = [](TBytes& f) {
                 const std::string mdat = "mdat";
                 // The 64-bit size starts right after the type. Filled with 0xFF it is 2^64 - 1,
                 // so adding it to the start of the box wraps. The item's own offset and length
                 // stay correct.
                 const auto at = std::search(f.begin(), f.end(), mdat.begin(), mdat.end()) + 4;
                 std::fill(at, at + 8, 0xFF);
             };
         }),
         TAvifParse::Damaged},
        {"a grid whose data is no grid and that has no tiles", layout([](TLayout& l) { l.itemType = "grid"; }),
         TAvifParse::Damaged},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TAvifStill still;
        EXPECT_EQ(Parse(test.file, still), test.expected);
    }
}

// A grid picture: item 1 is the grid (its data in "idat"), items 2 onwards its tiles, all
// rows x columns of them named by its "dimg" reference unless tilesNamed says fewer.
struct TGridLayout {
    int rows = 2, columns = 2;
    std::uint32_t tileWidth = 64, tileHeight = 64;
    std::uint32_t width = 128, height = 128;
    int tilesNamed = -1;
};

// Lays out the file as Build does, with a fixed version 1 "iloc" because the grid's data is in
// "idat" and the tiles' is in "mdat". Tile ids are written as one byte in "infe", so there may be
// at most 254 tiles.
TBytes BuildGrid(const TGridLayout& grid)
{
    const int tiles = grid.rows * grid.columns;
    // Only the reference list gets shorter; all the tiles still have their item, location and
    // data.
    const int named = grid.tilesNamed < 0 ? tiles : grid.tilesNamed;
    // Rows and columns are stored less one, so 2 x 2 gives 1 and 1. The flag 1 in the second byte
    // announces 32-bit width and height, matching the two Put calls after it.
    TBytes descriptor = {0, 1, static_cast<std::uint8_t>(grid.rows - 1), static_cast<std::uint8_t>(grid.columns - 1)};
    Put(descriptor, grid.width, 4);
    Put(descriptor, grid.height, 4);

    TBytes infos;
    Put(infos, 1 + tiles, 2);
    infos = Cat({infos, FullBox("infe", 2, 0, {0, 1, 0, 0, 'g', 'r', 'i', 'd', 0})});
    for (int t = 0; t < tiles; ++t)
        infos = Cat({infos, FullBox("infe", 2, 0, {0, static_cast<std::uint8_t>(2 + t), 0, 0, 'a', 'v', '0', '1', 0})});
    TBytes tileSize;
    Put(tileSize, grid.tileWidth, 4);
    Put(tileSize, grid.tileHeight, 4);
    TBytes outputSize;
    Put(outputSize, grid.width, 4);
    Put(outputSize, grid.height, 4);
    // The order sets the numbers used below: 1 the decoder configuration, 2 the tile size, 3 the
    // size of the whole picture.
    const TBytes container = Cat(
        {Box("av1C", {0x81, 0x00, 0x0C, 0x00}), FullBox("ispe", 0, 0, tileSize), FullBox("ispe", 0, 0, outputSize)});
    TBytes associations;
    Put(associations, 1 + tiles, 4);
    Put(associations, 1, 2);
    // The grid has one property, number 3. Each tile further down has two, numbers 1 and 2.
    associations = Cat({associations, {1, 3}});
    for (int t = 0; t < tiles; ++t) {
        Put(associations, 2 + t, 2);
        associations = Cat({associations, {2, 1, 2}});
    }
    TBytes references;
    Put(references, 1, 2);
    Put(references, named, 2);
    // The order of the ids is the order of the tiles in the grid, which the test checks by
    // expecting id 2 + t at place t.
    for (int t = 0; t < named; ++t)
        Put(references, 2 + t, 2);

    // Locations: the grid in "idat", each tile's data after the other in "mdat".
    const auto metaWith = [&](std::uint64_t dataOffset) {
        TBytes locations = {0x88, 0x00};
        Put(locations, 1 + tiles, 2);
        Put(locations, 1, 2);
        Put(locations, 1, 2);  // in "idat"
        Put(locations, 0, 2);
        Put(locations, 1, 2);
        Put(locations, 0, 8);
        Put(locations, descriptor.size(), 8);
        for (int t = 0; t < tiles; ++t) {
            Put(locations, 2 + t, 2);
            Put(locations, 0, 2);
            Put(locations, 0, 2);
            Put(locations, 1, 2);
            Put(locations, dataOffset + t * kData.size(), 8);
            Put(locations, kData.size(), 8);
        }
        const TBytes handler = {0, 0, 0, 0, 'p', 'i', 'c', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return FullBox("meta", 0, 0,
                       Cat({FullBox("hdlr", 0, 0, handler), FullBox("pitm", 0, 0, {0, 1}),
                            FullBox("iloc", 1, 0, locations), FullBox("iinf", 0, 0, infos),
                            Box("iprp", Cat({Box("ipco", container), FullBox("ipma", 0, 0, associations)})),
                            FullBox("iref", 0, 0, Box("dimg", references)), Box("idat", descriptor)}));
    };
    const TBytes fileType = Box("ftyp", {'a', 'v', 'i', 'f', 0, 0, 0, 0, 'm', 'i', 'f', '1'});
    TBytes data;
    for (int t = 0; t < tiles; ++t)
        data = Cat({data, kData});
    // The 8 is the header of the "mdat" box; the first tile's data starts right after it.
    const std::size_t dataOffset = fileType.size() + metaWith(0).size() + 8;
    return Cat({fileType, metaWith(dataOffset), Box("mdat", data)});
}

TEST(AvifContainer, GridTilesMustCoverThePictureInOneFormat)
{
    // Returns the layout and not the file, because the expectations in the loop need its numbers.
    const auto grid = [](auto change) {
        TGridLayout layout;
        change(layout);
        return layout;
    };
    // The default 2 x 2 tiles of 64 cover 128 x 128. A width of 129 leaves a column of pixels
    // uncovered, and a width of 64 puts the whole second column of tiles outside.
    const struct {
        const char* name;
        TGridLayout layout;
        TAvifParse expected;
    } cases[] = {
        {"tiles exactly covering", {}, TAvifParse::Ok},
        {"last row and column cropped", grid([](TGridLayout& g) {
             // Both sizes still reach into the last tiles: 100 and 65 lie above 64 and do not
             // exceed 128.
             g.width = 100;
             g.height = 65;
         }),
         TAvifParse::Ok},
        {"one row of three", grid([](TGridLayout& g) {
             g.rows = 1;
             g.columns = 3;
             g.width = 192;
             g.height = 64;
         }),
         TAvifParse::Ok},
        {"picture wider than its tiles", grid([](TGridLayout& g) { g.width = 129; }), TAvifParse::Damaged},
        {"a column of tiles wholly outside", grid([](TGridLayout& g) { g.width = 64; }), TAvifParse::Damaged},
        {"fewer tiles named than the grid has", grid([](TGridLayout& g) { g.tilesNamed = 3; }), TAvifParse::Damaged},
        {"odd tile width with subsampled chroma", grid([](TGridLayout& g) {
             // Two tiles of 63 cover 126 exactly, so coverage is not what is wrong here; chroma at
             // half width cannot split an odd tile evenly.
             g.tileWidth = 63;
             g.width = 126;
         }),
         TAvifParse::Damaged},
        {"picture past the side limit", grid([](TGridLayout& g) {
             // The tiles cover 80000 x 2 exactly, only 160,000 pixels, so the long side is not
             // accompanied by a large area.
             g.tileWidth = 40000;
             g.width = 80000;
             g.tileHeight = 1;
             g.height = 2;
         }),
         TAvifParse::Damaged},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const TBytes file = BuildGrid(test.layout);
        TAvifStill still;
        ASSERT_EQ(Parse(file, still), test.expected);
        if (test.expected != TAvifParse::Ok) continue;
        EXPECT_EQ(still.width, test.layout.width);
        EXPECT_EQ(still.height, test.layout.height);
        EXPECT_EQ(still.gridColumns, static_cast<std::uint32_t>(test.layout.columns));
        EXPECT_EQ(still.gridRows, static_cast<std::uint32_t>(test.layout.rows));
        ASSERT_EQ(still.tiles.size(), static_cast<std::size_t>(test.layout.rows * test.layout.columns));
        // For a grid, colour describes a single tile, while width and height of the result are
        // those of the whole picture.
        EXPECT_EQ(still.colour.width, test.layout.tileWidth);
        for (std::size_t t = 0; t < still.tiles.size(); ++t) {
            EXPECT_EQ(still.tiles[t].id, 2 + t);
            // Compared with the first tile's offset, so the test needs no knowledge of how long
            // the boxes before the data are.
            EXPECT_EQ(still.tiles[t].extents.front().offset, still.tiles[0].extents.front().offset + t * kData.size());
        }
    }
}

TEST(AvifContainer, SequenceWithoutAStillPictureIsRefused)
{
    // Unlike the "avis" case above, there is no "mif1" brand and no "meta" box, only a "moov". The
    // expected answer is Unsupported and not Damaged.
    TBytes brands = {'a', 'v', 'i', 's', 0, 0, 0, 0, 'a', 'v', 'i', 's', 'm', 's', 'f', '1'};
    const TBytes file = Cat({Box("ftyp", brands), Box("moov", Box("mvhd", TBytes(100, 0))), Box("mdat", kData)});
    TAvifStill still;
    EXPECT_EQ(Parse(file, still), TAvifParse::Unsupported);
}

}  // namespace
}  // namespace tapistro::imaging::test
