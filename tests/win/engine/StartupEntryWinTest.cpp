#include "EngineFixture.h"
#include "engine/settings/RunEntry.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileIO.h"

namespace tapistro::test {
namespace {

class StartupEntryTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
        DeleteUserValue(kRunKeyPath, kRunValueName);
    }

    void ClickRunBox() { engine.SetRunOnStartup(!engine.Options().runOnStartup); }
    void ClickChangeBox() { engine.SetChangeOnStartup(!engine.Options().changeOnStartup); }
    std::u16string RunEntry() const { return ReadRunEntry().value_or(u"<none>"); }
};

constexpr std::u16string_view kProgram = u"\"C:\\Program Files\\Tapistro\\Tapistro.exe\"";

TEST_F(StartupEntryTest, EntryFollowsTheTwoBoxes)
{
    ClickRunBox();  // on
    EXPECT_EQ(RunEntry(), std::u16string(kProgram) + u" /m");
    EXPECT_TRUE(listener.shown->runOnStartup);
    EXPECT_EQ(StoredText(u"Main", u"RunOnStartup"), u"1");

    ClickChangeBox();  // on
    EXPECT_EQ(RunEntry(), std::u16string(kProgram) + u" /m /c");
    EXPECT_EQ(StoredText(u"Main", u"ChgOnStartup"), u"1");
    ClickChangeBox();  // off
    EXPECT_EQ(RunEntry(), std::u16string(kProgram) + u" /m");
    EXPECT_EQ(StoredText(u"Main", u"ChgOnStartup"), u"0");
    ClickChangeBox();  // on again

    ClickRunBox();  // off: the entry goes, the change box clears and greys, its setting stays
    EXPECT_EQ(ReadRunEntry(), std::nullopt);
    EXPECT_FALSE(listener.shown->runOnStartup);
    EXPECT_FALSE(listener.shown->changeOnStartup);
    EXPECT_EQ(StoredText(u"Main", u"RunOnStartup"), u"0");
    EXPECT_EQ(StoredText(u"Main", u"ChgOnStartup"), u"1");

    ClickRunBox();  // on again: " /m" only, since the change box is now clear
    EXPECT_EQ(RunEntry(), std::u16string(kProgram) + u" /m");
}

TEST_F(StartupEntryTest, ChangeBoxAloneWritesNoEntryWhileRunIsOff)
{
    ClickChangeBox();
    EXPECT_EQ(ReadRunEntry(), std::nullopt);
    EXPECT_EQ(StoredText(u"Main", u"ChgOnStartup"), u"1");
}

TEST_F(StartupEntryTest, UnicodeProgramPathIsWrittenWhole)
{
    TWallpaperEngine unicodeEngine(listener, timer, {dataFolder, &clock, u"C:\\\u30C4\u30FC\u30EB\\Tapistro.exe"});
    unicodeEngine.SetChangeOnStartup(true);
    unicodeEngine.SetRunOnStartup(true);
    EXPECT_EQ(RunEntry(), u"\"C:\\\u30C4\u30FC\u30EB\\Tapistro.exe\" /m /c");
}

}  // namespace
}  // namespace tapistro::test
