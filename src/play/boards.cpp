#include "play/boards.h"

namespace jc {

namespace {
LazyForm<ScoreForm> score;
LazyForm<HeroForm> hero;
}

ScoreForm::ScoreForm() : Form(QStringLiteral("战绩"), 560, 420)
{
    QWidget* w = Window();
    for (int p = 0; p < 4; ++p) {
        auto id = std::make_unique<Label>(w);
        id->SetBounds(20 + 130.0f * p, 10, 120, 20);
        ID.Add(std::move(id));
        auto tou = std::make_unique<Image>(w);
        tou->SetStretch(true);
        tou->SetBounds(20 + 130.0f * p, 34, 70, 62);
        Tou.Add(std::move(tou));
    }
    for (int i = 0; i < 8; ++i) {
        auto list = std::make_unique<ListBox>(w);
        list->SetBounds(20 + 130.0f * (i % 4), i < 4 ? 104 : 300, 120, i < 4 ? 190 : 100);
        State.Add(std::move(list));
    }
}

HeroForm::HeroForm() : Form(QStringLiteral("历史"), 560, 420)
{
    QWidget* w = Window();
    Num = std::make_unique<ListBox>(w);
    Num->SetBounds(10, 104, 50, 300);
    for (int p = 0; p < 4; ++p) {
        auto id = std::make_unique<Label>(w);
        id->SetBounds(70 + 120.0f * p, 10, 110, 20);
        ID.Add(std::move(id));
        auto tou = std::make_unique<Image>(w);
        tou->SetStretch(true);
        tou->SetBounds(70 + 120.0f * p, 34, 70, 62);
        Tou.Add(std::move(tou));
        auto grade = std::make_unique<ListBox>(w);
        grade->SetBounds(70 + 120.0f * p, 104, 110, 300);
        Grade.Add(std::move(grade));
    }
}

ScoreForm& Score() { return score.Get(); }
HeroForm& Hero() { return hero.Get(); }

void UnloadBoards()
{
    score.Unload();
    hero.Unload();
}

} // namespace jc
