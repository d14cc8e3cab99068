#pragma once
// What the benchmarks of the table share: the offscreen platform unless one
// is named, the table laid out as start-up lays it, and the run of the
// registered benchmarks with the main window gone after it.
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include "platform/pictures.h"
#include "shell/main_form.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

namespace bench {

// Before the application is made.
inline void OffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void LayOutTable(bool warnWithoutPictures = true)
{
    jc::InitPictureIds();
    jc::LayoutSeatsAndButtons();
    jc::LayoutActionsAndChat();
    if (warnWithoutPictures && !jc::HasGifResource(201))
        qWarning("no GIF resources embedded: the figures measure the missing-picture path");
}

inline void RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    jc::UnloadMainForm();
}

} // namespace bench
