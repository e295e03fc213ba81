// Temporary files that a killed run left beside a backup (the backup's name, a dot and six
// letters or digits) are removed by the next run that lists their folder and treats the photo
// beside them; nothing else is removed, whatever its name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::BatchFixture;
using test::Bytes;
using test::kOldUtc;
using test::LocalToUtc;
using test::MakeJpeg;
using test::MtimeUtc;
using test::ReadAll;

class LeftoversTest : public BatchFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  LeftoversTest() : BatchFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Jobs, LeftoversTest, ::testing::Values(1u, 4u),
                         ::testing::PrintToStringParamName());

TEST_P(LeftoversTest, ARunRemovesOnlyTheTemporaryFilesBesideThePhotosItTreats) {
  const Bytes photo = MakeJpeg();
  const Bytes partial(photo.begin(), photo.begin() + 10);
  struct Case {
    const char* why;
    std::string name;  // below the card
    Bytes contents;
    bool removed;
  };
  const std::vector<Case> cases{
      {"a whole copy", "IMG_0001_JPG.bak.Ab12Cd", photo, true},
      {"a copy cut short", "IMG_0001_JPG.bak.x9Y8z7", partial, true},
      {"an empty copy", "IMG_0001_JPG.bak.000000", {}, true},
      {"five letters", "IMG_0001_JPG.bak.Ab12C", photo, false},
      {"seven letters", "IMG_0001_JPG.bak.Ab12Cde", photo, false},
      {"not only letters and digits", "IMG_0001_JPG.bak.Ab-2Cd", photo, false},
      {"more after it", "IMG_0001_JPG.bak.Ab12Cd.old", photo, false},
      {"beside the photo's own name", "IMG_0001.JPG.Ab12Cd", photo, false},
      {"another letter case (a name of its own)", "img_0001_jpg.bak.Zz98Yy", photo, false},
      {"of a photo that is not there", "IMG_0002_JPG.bak.Ab12Cd", photo, false},
      {"of a photo of a kind switched off", "IMG_0003_CR2.bak.Ab12Cd", photo, false},
      {"in a subfolder not searched", "sub/IMG_0004_JPG.bak.Ab12Cd", photo, false},
  };
  for (const bool backups : {true, false}) {
    SCOPED_TRACE(backups ? "backups on" : "backups off");
    const std::string card = backups ? "on" : "off";
    Photo(card + "/IMG_0001.JPG");
    Photo(card + "/IMG_0003.CR2", test::MakeCr2());
    Photo(card + "/sub/IMG_0004.JPG");
    for (const Case& c : cases) folder_.Write(card + "/" + c.name, c.contents);
    // A folder of such a name is no file of ours.
    folder_.MakeFolder(card + "/IMG_0001_JPG.bak.Fo1der");
    host_.options[Option::kBackup] = backups;
    host_.options[Option::kSubDir] = false;
    host_.options[Option::kRaw] = false;

    batch_.WMDropFiles({folder_ / card});

    // The same lines as without the leftovers.
    EXPECT_EQ(host_.log,
              (std::vector<std::string>{Dir(card) + "を検索", "IMG_0001.JPG", test::kArrow}));
    for (const Case& c : cases) {
      EXPECT_EQ(fs::exists(test::U8Path(folder_ / (card + "/" + c.name))), !c.removed) << c.why;
    }
    EXPECT_TRUE(fs::is_directory(test::U8Path(folder_ / (card + "/IMG_0001_JPG.bak.Fo1der"))));
    EXPECT_EQ(MtimeUtc(folder_ / (card + "/IMG_0001.JPG")), LocalToUtc(2008, 10, 30, 17, 3, 40));
    if (backups) {
      EXPECT_EQ(ReadAll(folder_ / (card + "/IMG_0001_JPG.bak")), photo);
      EXPECT_EQ(MtimeUtc(folder_ / (card + "/IMG_0001_JPG.bak")), kOldUtc);
    }
  }
}

}  // namespace
}  // namespace shotdater
