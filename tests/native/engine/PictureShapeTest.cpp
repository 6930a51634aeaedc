/*
 * Checks how a picture's sides are sorted into a shape, and which monitor shapes that picture then
 * fits.
 */
#include <gtest/gtest.h>

#include "engine/model/PictureShape.h"

namespace tapistro::test {
namespace {

TEST(PictureShapeTest, SidesNameTheShapeAndNearSquareIsWithinSixFifths)
{
    struct Case {
        std::int64_t width, height;
        TPictureShape shape;
    };
    // The 6:5 limit belongs to Square: 1200 x 5 equals 1000 x 6, but 1201 x 5 = 6005 exceeds 6000
    // and gives Landscape. A zero or negative side gives Unknown, whatever the other side is.
    const Case cases[] = {
        {1920, 1080, TPictureShape::Landscape}, {1080, 1920, TPictureShape::Portrait},
        {1280, 1024, TPictureShape::Landscape}, {1024, 1280, TPictureShape::Portrait},  // 5:4
        {1200, 1000, TPictureShape::Square},    {1000, 1200, TPictureShape::Square},    // 6:5 exactly
        {1201, 1000, TPictureShape::Landscape}, {1000, 1201, TPictureShape::Portrait},
        {500, 500, TPictureShape::Square},      {1, 1, TPictureShape::Square},
        {0, 100, TPictureShape::Unknown},       {100, -1, TPictureShape::Unknown},
        {100000, 1, TPictureShape::Landscape},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShapeOf(c.width, c.height), c.shape) << c.width << " x " << c.height;
}

TEST(PictureShapeTest, APictureFitsItsOwnShapeAndAnUnknownOneFitsAll)
{
    using enum TPictureShape;
    // Only the picture may be Unknown here; known shapes must match exactly, so a Square picture
    // fits neither Landscape nor Portrait.
    for (TPictureShape monitor : {Landscape, Portrait, Square}) {
        EXPECT_TRUE(ShapeFits(Unknown, monitor));
        for (TPictureShape picture : {Landscape, Portrait, Square})
            EXPECT_EQ(ShapeFits(picture, monitor), picture == monitor);
    }
}

}  // namespace
}  // namespace tapistro::test
