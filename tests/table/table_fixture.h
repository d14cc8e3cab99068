#pragma once
// The table fixture with a way to lay the table out again at the 800x600
// scale, and a parameter for tests that run on both layouts.
#include <QSize>
#include <memory>

#include "platform/system.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

namespace jc::test {

constexpr float kSmall = 0.78125f;

class LayoutTest : public TableTest {
protected:
    // A fresh main window laid out at the given scale, as start-up does it.
    // fillIds false keeps the picture-id tables as the test left them.
    void Relayout(float scale, bool fillIds = true)
    {
        Data.ScaleX = Data.ScaleY = scale;
        const QSize screen = scale < 1 ? QSize(800, 600) : QSize(1024, 768);
        SetScreenSizeForTest(screen);
        UnloadMainForm();
        auto fake = std::make_unique<FakeSocket>();
        socket = fake.get();
        MainForm().SetSocket(std::move(fake));
        // The table area fills the screen.
        MainForm().Pic1->SetBounds(0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
        // Start-up moves the dealer plate before the layout reads it.
        if (scale < 1)
            MainForm().Host->Move(6, 192);
        if (fillIds)
            InitPictureIds();
        LayoutSeatsAndButtons();
        LayoutActionsAndChat();
    }
    void UseSmallLayout() { Relayout(kSmall); }
};

// Runs on the 1024x768 table (1.0) and on the 800x600 layout (0.78125).
class BothScales : public LayoutTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        if (Small())
            UseSmallLayout();
    }
    bool Small() const { return GetParam() < 1; }
    float X(float design) const { return design * GetParam(); }
    float Y(float design) const { return design * GetParam(); }
};

inline std::string ScaleName(const ::testing::TestParamInfo<float>& info)
{
    return info.param < 1 ? "At800x600" : "At1024x768";
}

#define JC_BOTH_SCALES(suite) \
    INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(1.0f, ::jc::test::kSmall), ::jc::test::ScaleName)

} // namespace jc::test
