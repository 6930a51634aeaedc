// The random order's deck: each listed picture once per round, the list's changes joining
// and leaving it, and the file it is kept in.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "FilesWithIDs.h"
#include "engine/choosing/ShuffleDeck.h"

namespace tapistro {
namespace {

TEST(ShuffleDeck, EveryPictureComesOnceARoundAndARoundNeverBeginsWithTheLastShown)
{
    const TWallpaperFiles files = FilesWithIDs({1, 2, 3, 4, 5, 6, 7});
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        std::mt19937 generator(seed);
        TShuffleDeck deck;
        std::int32_t shown = 0;
        for (int round = 0; round < 3; ++round) {
            std::multiset<std::int32_t> drawn;
            for (std::size_t draw = 0; draw < files.size(); ++draw) {
                const std::optional<std::int32_t> id = deck.Draw(files, shown, generator);
                ASSERT_TRUE(id);
                if (draw == 0) {
                    ASSERT_NE(*id, shown) << "seed " << seed << " round " << round;
                }
                drawn.insert(*id);
                shown = *id;
            }
            ASSERT_EQ(drawn, (std::multiset<std::int32_t>{1, 2, 3, 4, 5, 6, 7})) << "seed " << seed;
        }
    }
}

TEST(ShuffleDeck, AddedPicturesJoinTheRoundAndRemovedOnesLeaveIt)
{
    std::mt19937 generator(5);
    TShuffleDeck deck;
    TWallpaperFiles files = FilesWithIDs({1, 2, 3, 4});
    std::set<std::int32_t> drawn;
    for (int draw = 0; draw < 2; ++draw)
        drawn.insert(*deck.Draw(files, 0, generator));

    // 8 and 9 arrive, one not yet drawn leaves: the round ends after exactly the rest.
    const std::int32_t leaving = deck.ToCome().front();
    files = FilesWithIDs({1, 2, 3, 4, 8, 9});
    files.erase(std::find_if(files.begin(), files.end(), [&](const TWallpaperFile& f) { return f.id == leaving; }));
    deck.Sync(files, generator);
    EXPECT_EQ(deck.ToCome().size(), 3u);
    for (int draw = 0; draw < 3; ++draw) {
        const std::int32_t id = *deck.Draw(files, 0, generator);
        EXPECT_NE(id, leaving);
        EXPECT_TRUE(drawn.insert(id).second) << id << " came twice in one round";
    }
    EXPECT_TRUE(deck.ToCome().empty());
    EXPECT_EQ(drawn.size(), 5u);
}

// The window's adds and removals edit the deck by what they changed alone: the list may not
// be whole yet, and the round's progress must stay.
TEST(ShuffleDeck, AnEditJoinsAndLeavesAndKeepsTheRoundsProgress)
{
    std::mt19937 generator(7);
    TShuffleDeck deck;
    for (int draw = 0; draw < 2; ++draw)
        deck.Draw(FilesWithIDs({1, 2, 3, 4, 5, 6}), 0, generator);
    const std::vector<std::int32_t> dealt = deck.Dealt();
    const std::vector<std::int32_t> before = deck.ToCome();

    std::vector<std::int32_t> added(1000);
    std::iota(added.begin(), added.end(), 100);
    added.push_back(500);  // given twice: joins once
    deck.Add(added, generator);
    deck.Add({dealt[0], before[0], 100}, generator);  // known already: nothing changes
    EXPECT_EQ(deck.Dealt(), dealt);
    ASSERT_EQ(deck.ToCome().size(), 1004u);
    EXPECT_EQ(std::set<std::int32_t>(deck.ToCome().begin(), deck.ToCome().end()).size(), 1004u);
    // The four still to come keep their order, at random places among the new ones.
    std::vector<std::int32_t> stayed;
    std::vector<std::size_t> places;
    for (std::size_t place = 0; place < deck.ToCome().size(); ++place) {
        if (deck.ToCome()[place] < 100) {
            stayed.push_back(deck.ToCome()[place]);
            places.push_back(place);
        }
    }
    EXPECT_EQ(stayed, before);
    EXPECT_GT(places.back() - places.front(), 4u) << "the new pictures were not spread among the others";

    deck.Remove({dealt[0], 100, 101});
    EXPECT_EQ(deck.Dealt(), std::vector<std::int32_t>{dealt[1]});
    EXPECT_EQ(deck.ToCome().size(), 1002u);
}

// The other monitors' pictures are drawn from a copy of the deck while the list may change;
// the deck then takes exactly the pictures shown, wherever the change moved them.
TEST(ShuffleDeck, TakingShownPicturesDealsExactlyThoseWhereverTheyStand)
{
    std::mt19937 generator(11);
    TShuffleDeck deck;
    const TWallpaperFiles files = FilesWithIDs({1, 2, 3, 4, 5, 6});
    const std::int32_t primary = *deck.Draw(files, 0, generator);
    TShuffleDeck copy = deck;
    std::mt19937 copyGenerator = generator;
    const std::int32_t second = *copy.Draw(files, primary, copyGenerator);
    const std::int32_t third = *copy.Draw(files, primary, copyGenerator);

    std::vector<std::int32_t> added(40);
    std::iota(added.begin(), added.end(), 100);
    deck.Add(added, generator);  // meanwhile, with most of the places at the back new ones
    std::vector<std::int32_t> toCome = deck.ToCome();
    deck.Take({second, 99, third}, files, primary, generator);  // 99 is not in the deck
    EXPECT_EQ(deck.Dealt(), (std::vector<std::int32_t>{primary, second, third}));
    std::erase_if(toCome, [&](std::int32_t id) { return id == second || id == third; });
    EXPECT_EQ(deck.ToCome(), toCome) << "the rest keep their order";

    deck.Take({primary, second}, files, primary, generator);  // dealt already: nothing changes
    EXPECT_EQ(deck.Dealt(), (std::vector<std::int32_t>{primary, second, third}));
    EXPECT_EQ(deck.ToCome(), toCome);
}

// A copy that ran out of pictures dealt the next round for its draws: so does the deck, and
// the picture taken belongs to the new round.
TEST(ShuffleDeck, TakingAtTheRoundsEndDealsTheNextRound)
{
    std::mt19937 generator(4);
    TShuffleDeck deck;
    const TWallpaperFiles files = FilesWithIDs({1, 2, 3});
    for (int draw = 0; draw < 3; ++draw)
        deck.Draw(files, 0, generator);
    const std::int32_t last = deck.Dealt().back();
    const std::int32_t taken = last == 1 ? 2 : 1;
    deck.Take({taken}, files, last, generator);
    EXPECT_EQ(deck.Dealt(), std::vector<std::int32_t>{taken});
    std::vector<std::int32_t> toCome = deck.ToCome();
    std::sort(toCome.begin(), toCome.end());
    std::vector<std::int32_t> rest = {1, 2, 3};
    std::erase(rest, taken);
    EXPECT_EQ(toCome, rest);
}

TEST(ShuffleDeck, NothingToDrawFromAnEmptyListAndOnePictureComesAgain)
{
    std::mt19937 generator(1);
    TShuffleDeck deck;
    EXPECT_FALSE(deck.Draw({}, 0, generator));
    EXPECT_EQ(deck.Draw(FilesWithIDs({4}), 4, generator), 4);
}

TEST(ShuffleDeck, TheFileGivesTheSameDeckBackAndAnythingElseIsNoDeck)
{
    std::mt19937 generator(3);
    TShuffleDeck deck;
    const TWallpaperFiles files = FilesWithIDs({10, 20, 30, 40});
    deck.Draw(files, 0, generator);
    const std::optional<TShuffleDeck> read = TShuffleDeck::FromText(deck.ToText());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToCome(), deck.ToCome());
    EXPECT_EQ(read->Dealt(), deck.Dealt());

    for (const char* damaged : {"", "1 2 3\r\n", "1 x 3\r\n4\r\n", "1 2\r\n2\r\n", "-1\r\n\r\n", "1 2\r\n3\r\n4\r\n",
                                "99999999999\r\n\r\n"}) {
        EXPECT_FALSE(TShuffleDeck::FromText(damaged)) << damaged;
    }
    EXPECT_TRUE(TShuffleDeck::FromText("\r\n\r\n"));  // an empty deck is a deck
}

}  // namespace
}  // namespace tapistro
