// The level map's objects and shared images: one surface per image, catalogue images kept hidden between
// levels, grids, the object keys, pieces handed to the game, and the object queries.
#include "LevelFixture.h"

#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leveltest {
namespace {

using LevelImages = LevelMapTest;

TEST_F(LevelImages, SectionsShowingTheSameFileShareOneSurfaceUntilTheLevelGoes) {
    WriteSolid("red.bmp", 16, 8, kRed);
    // Both sections name the same picture, in a different case, so they share one record holding
    // two references and one engine surface, while each object gets its own overlay.
    WriteLevel(1, 1,
               "[A]\nFilename=red.bmp\nXPos=10\nYPos=20\n"
               "[B]\nFilename=RED.BMP\nXPos=100\nYPos=20\n");  // names compare without case
    ASSERT_TRUE(map_.Load({1, 1}));
    ASSERT_EQ(map_.Objects().Count(), 2);
    const TILE& a = map_.Objects()[0];
    const TILE& b = map_.Objects()[1];
    ASSERT_TRUE(a.overlay && b.overlay);
    EXPECT_EQ(a.image, b.image);
    ASSERT_NE(a.overlay->Surface().Engine(), nullptr);
    EXPECT_EQ(a.overlay->Surface().Engine(), b.overlay->Surface().Engine()) << "one engine surface";
    EXPECT_EQ(a.image->Overlay()->Surface().Engine(), a.overlay->Surface().Engine());
    EXPECT_FALSE(a.image->Overlay()->IsRegistered()) << "the shared overlay is never drawn itself";
    EXPECT_EQ(a.image->References(), 2);
    EXPECT_EQ(DELAYED_OVERLAY::Records().Count(), 1);

    // A is 16×8 at (10, 20) and B is at (100, 20), so (115, 27) is the last pixel of B.
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(10, 20), Raw565(kRed));
    EXPECT_EQ(Front(115, 27), Raw565(kRed));

    // Clear reports both items and drops both references. The inline record then goes, leaving the
    // record list empty.
    map_.Clear();
    EXPECT_TRUE(Traced("LATTRA::Clear () -- 2 Items\n"));
    EXPECT_EQ(Record("red.bmp"), nullptr) << "an inline image goes with its last user";
    EXPECT_TRUE(DELAYED_OVERLAY::Records().IsEmpty());
}

TEST_F(LevelImages, ACatalogueImageUsedByTwoLevelsIsHiddenInBetweenNotReloaded) {
    WriteFrames("stones.bmp", {kGreen, kBlue});
    WriteSolid("logo.bmp", 4, 4, kRed);
    WriteCatalogue("[Stones]\nFilename=stones.bmp\nCols=2\nRows=1\nNumImages=2\nAnimDelay=40\n"
                   "[Logo]\nFilename=logo.bmp\nPersistent=True\n");
    WriteLevel(1, 1, "[S]\nTileGroup=Stones\nImage=1\nXPos=50\nYPos=50\n[L]\nTileGroup=Logo\n");
    WriteLevel(1, 2, "[T]\nTileGroup=stones\nXPos=200\nYPos=50\n");

    // Reading the catalogue makes every record at once. Stones gets its overlay on first use,
    // while Logo, being Persistent, is loaded and holds one reference at once.
    DELAYED_OVERLAY* stones = Record("Stones");
    DELAYED_OVERLAY* logo = Record("Logo");
    ASSERT_TRUE(stones && logo) << "the catalogue lists both at once";
    EXPECT_TRUE(stones->FromCatalogue() && stones->IsTileGroup());
    EXPECT_EQ(stones->Overlay(), nullptr) << "loaded on first use";
    EXPECT_EQ(logo->References(), 1) << "persistent images are loaded when listed";
    ASSERT_NE(logo->Overlay(), nullptr);

    ASSERT_TRUE(map_.Load({1, 1}));
    ASSERT_NE(stones->Overlay(), nullptr);
    LuOverlay* shared = stones->Overlay();
    EXPECT_EQ(stones->References(), 1);
    MIVOR::SpriteFlip();
    // Image=1 selects the second frame, the blue one, at (50, 50).
    EXPECT_EQ(Front(55, 55), Raw565(kBlue)) << "frame 1";

    // Clear takes the Stones reference down to 0 but keeps its record and overlay, only hidden.
    // The persistent Logo keeps its reference and stays shown.
    map_.Clear();
    EXPECT_EQ(Record("Stones"), stones) << "kept";
    EXPECT_EQ(stones->References(), 0);
    EXPECT_EQ(stones->Overlay(), shared);
    EXPECT_FALSE(shared->IsShown()) << "hidden: its video memory is free";
    EXPECT_EQ(logo->References(), 1);
    EXPECT_TRUE(logo->Overlay()->IsShown()) << "persistent images are never let go";

    // Level 2 names "stones" in lower case and still finds the catalogue record. It reuses the
    // hidden overlay, and with no Image key shows frame 0, the green one.
    ASSERT_TRUE(map_.Load({1, 2}));
    EXPECT_EQ(stones->Overlay(), shared) << "shown again, not made again";
    EXPECT_TRUE(shared->IsShown());
    EXPECT_EQ(stones->References(), 1);
    EXPECT_EQ(DELAYED_OVERLAY::Records().Count(), 2);
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(205, 55), Raw565(kGreen)) << "frame 0, pixels rebuilt";
}

TEST_F(LevelImages, AnObjectNamingNoUsableImageIsKeptWithoutOverlay) {
    WriteSolid("red.bmp", 4, 4, kRed);
    // Ghost names an image the catalogue does not list, and Bare names no image at all. Both are
    // kept as objects with no overlay and no image, and their TileRect is empty.
    WriteLevel(1, 1,
               "[Ghost]\nTileGroup=Nowhere\nXPos=5\n"
               "[Bare]\nXPos=5\n"
               "[Real]\nFilename=red.bmp\n");
    ASSERT_TRUE(map_.Load({1, 1}));
    ASSERT_EQ(map_.Objects().Count(), 3) << "the list follows the file";
    for (const char* name : {"Ghost", "Bare"}) {
        const TILE* object = Object(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->overlay, nullptr) << name;
        EXPECT_EQ(object->image, nullptr) << name;
        EXPECT_EQ(map_.TileRect(name), CRect(0, 0, 0, 0)) << name;
        map_.ShowTile(name, true);  // nothing to show, nothing breaks
    }
    EXPECT_EQ(Record("Nowhere"), nullptr) << "no record for an image the catalogue does not list";
    EXPECT_NE(Object("Real")->overlay, nullptr);
}

TEST_F(LevelImages, TheSectionKeysPlaceAndDressTheObject) {
    WriteFrames("anim.bmp", {kRed, kGreen, kBlue});
    WriteSolid("red.bmp", 16, 8, kRed);
    WriteLevel(1, 1,
               "[Plain]\nFilename=red.bmp\nXPos=10\nYPos=20\nZPos=3\n"
               "[Dressed]\nFilename=red.bmp\nType=rock\nGroup=7\nDraw=FALSE\n"
               "[Anim]\nFilename=anim.bmp\nCols=3\nRows=1\nNumImages=3\nAnimDelay=25\nImage=2\nAnimate=1\n"
               "Reverse=true\n");
    ASSERT_TRUE(map_.Load({1, 1}));

    // ZPos sets both the object's depth and the overlay's z. With no Group key the overlay takes
    // 480. TileRect is the position plus the picture's size: (10, 20) plus 16×8 gives (10, 20, 26,
    // 28).
    const TILE& plain = *Object("Plain");
    EXPECT_EQ(plain.depth, 3);
    EXPECT_EQ(plain.overlay->GetZPos(), 3);
    EXPECT_EQ(plain.overlay->GetGroup(), 480);
    EXPECT_TRUE(plain.overlay->IsRegistered());
    EXPECT_TRUE(plain.overlay->IsDrawable());
    EXPECT_EQ(map_.TileRect("Plain"), CRect(10, 20, 26, 28));

    // Group, Type and Draw=FALSE are copied onto the overlay; with Draw=FALSE the overlay is not
    // drawable.
    const TILE& dressed = *Object("Dressed");
    EXPECT_EQ(dressed.overlay->GetGroup(), 7);
    EXPECT_EQ(dressed.overlay->GetType(), "rock");
    EXPECT_FALSE(dressed.overlay->IsDrawable());

    // Cols, Rows and NumImages on an inline picture give a tiled overlay. Image picks its current
    // frame, Animate sets it running, and AnimDelay is kept on the shared image.
    const auto* anim = dynamic_cast<const LuTiledOverlay*>(Object("Anim")->overlay.get());
    ASSERT_NE(anim, nullptr) << "an inline grid gives a tiled overlay";
    EXPECT_EQ(anim->FrameCount(), 3u);
    EXPECT_EQ(anim->GetCurrentImage(), 2u);
    EXPECT_TRUE(anim->IsAnimating());
    EXPECT_EQ(Object("Anim")->image->AnimationDelay(), 25);

    // ShowTile registers or unregisters the object's overlay by name.
    map_.ShowTile("Plain", false);
    EXPECT_FALSE(plain.overlay->IsRegistered());
    map_.ShowTile("Plain", true);
    EXPECT_TRUE(plain.overlay->IsRegistered());
    EXPECT_EQ(map_.TileRect("plain"), CRect(0, 0, 0, 0)) << "object names compare exactly";
}

// Records what the level map hands to the game.
class RecordingMap : public LuLattra {
public:
    // Each piece section handed over is recorded in the order it arrives.
    void AddLayoutTile(const SECTION& section) override { seen.push_back("piece " + section.Name()); }
    // Every offered object is recorded; a name starting with "Skip" (rfind at position 0 tests the
    // prefix) is refused.
    bool AcceptObject(const SECTION& section) override {
        seen.push_back("object " + section.Name());
        return section.Name().rfind("Skip", 0) != 0;
    }
    std::vector<std::string> seen;
};

class PieceList : public IPIECE_RECEIVER {
public:
    // Collects the names of the pieces handed to the receiver.
    void AddLayoutTile(const SECTION& section) override { names.push_back(section.Name()); }
    std::vector<std::string> names;
};

TEST_F(LevelImages, PiecesGoToTheGameInFileOrderAndObjectsAreFiltered) {
    WriteSolid("red.bmp", 4, 4, kRed);
    // Sections with a non-empty Piece value, whatever it is, go to AddLayoutTile. A Piece of only
    // a space counts as no piece, so P3 is offered as an object. Only the objects accepted by
    // AcceptObject enter the list.
    WriteLevel(1, 1,
               "Tiles=3\n"
               "[P1]\nPiece=Tile\nXPos=1\n"
               "[Img]\nFilename=red.bmp\n"
               "[P2]\nPiece=Tile\n"
               "[SkipMe]\nFilename=red.bmp\n"
               "[P3]\nPiece= \n"  // an empty piece is a placing section
               "[P4]\nPiece=Other\n");

    RecordingMap map;
    map.SetLevelDir(Root() + "Levels");
    ASSERT_TRUE(map.Load({1, 1}));
    const std::vector<std::string> expected = {"piece P1", "object Img", "piece P2", "object SkipMe", "object P3",
                                               "piece P4"};
    EXPECT_EQ(map.seen, expected);
    ASSERT_EQ(map.Objects().Count(), 2);
    EXPECT_EQ(map.Objects()[0].name, "Img");
    EXPECT_EQ(map.Objects()[1].name, "P3");
    map.Clear();

    // Without an override the pieces go to the receiver.
    PieceList pieces;
    // The fixture's map_ has no AddLayoutTile override, so the pieces go to the receiver. It
    // accepts every object, so Img, SkipMe and P3 all stay.
    map_.SetPieceReceiver(&pieces);
    ASSERT_TRUE(map_.Load({1, 1}));
    EXPECT_EQ(pieces.names, (std::vector<std::string>{"P1", "P2", "P4"}));
    EXPECT_EQ(map_.Objects().Count(), 3);
}

TEST_F(LevelImages, TileGroupCopiesAGridImageForTheGame) {
    WriteFrames("stones.bmp", {kGreen, kBlue});
    WriteSolid("red.bmp", 4, 4, kRed);
    WriteCatalogue("[Stones]\nFilename=stones.bmp\nCols=2\nRows=1\nNumImages=2\n");

    // TileGroup finds the catalogue record in any case and returns a copy of its grid. The copy is
    // unregistered, has group 480 and two frames. The record is referenced only while the copy is
    // made, then falls back to 0 references with its overlay hidden.
    std::unique_ptr<LuTiledOverlay> copy = map_.TileGroup("STONES");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsRegistered());
    EXPECT_EQ(copy->GetGroup(), 480);
    EXPECT_EQ(copy->FrameCount(), 2u);
    DELAYED_OVERLAY* stones = Record("Stones");
    EXPECT_EQ(stones->References(), 0) << "referenced only while the copy was made";
    EXPECT_FALSE(stones->Overlay()->IsShown());

    // The copy keeps the pixels it shares.
    copy->SetCurrentImage(1);
    copy->SetScreenPos(300, 300);
    copy->RegisterThis();
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(305, 305), Raw565(kBlue));
    copy.reset();

    EXPECT_EQ(map_.TileGroup("Pebbles"), nullptr);

    // TileGroup over a section answers null for a single picture with no grid and for a section
    // with no image. It answers a copy for a catalogue reference or an inline grid, and leaves
    // only the Stones record behind.
    LuInifile level;
    level.Parse("[Single]\nFilename=red.bmp\n[Grid]\nFilename=stones.bmp\nCols=2\nRows=1\nNumImages=2\n"
                "[Listed]\nTileGroup=Stones\n[None]\nXPos=1\n");
    EXPECT_EQ(map_.TileGroup(level.GetSection("Single")), nullptr);
    EXPECT_EQ(map_.TileGroup(level.GetSection("None")), nullptr);
    EXPECT_NE(map_.TileGroup(level.GetSection("Listed")), nullptr);
    auto grid = map_.TileGroup(level.GetSection("Grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->FrameCount(), 2u);
    EXPECT_EQ(DELAYED_OVERLAY::Records().Count(), 1) << "questions leave no inline records behind";
}

TEST_F(LevelImages, ARefusedCatalogueLeavesNoCatalogueImages) {
    EXPECT_FALSE(DELAYED_OVERLAY::Init(WriteText("tiles.dat", "[Stones]\nCols=two\n")));
    const std::string error = DELAYED_OVERLAY::LastError();
    EXPECT_NE(error.find("tiles.dat"), std::string::npos) << error;
    EXPECT_NE(error.find("line 2: Cols must be a whole number"), std::string::npos) << error;
    EXPECT_TRUE(DELAYED_OVERLAY::Records().IsEmpty());
    EXPECT_EQ(map_.TileGroup("Stones"), nullptr);
}

}  // namespace
}  // namespace leveltest
