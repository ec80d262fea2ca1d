#pragma once
// The configuration record that holds every configuration asset of the game. Later assets join it
// as their subsystems arrive.
#include "framework/Empty.h"
#include "generation/AutoLevelConfig.h"
#include "generation/AutoLevelSheetConfig.h"
#include "generation/FixedPipeConfig.h"
#include "presentation/LevelIntroConfig.h"
#include "presentation/PresentationConfig.h"
#include "presentation/Reskin.h"
#include "presentation/StyleScriptableObject.h"
#include "puzzle/HintConfig.h"
#include "puzzle/GridConfig.h"
#include "puzzle/ListLevelConfig.h"
#include "ui/SoundClips.h"

#include <vector>

namespace Kelvo {

class GameConfig {
public:
    _EmptyConfig emptyConfig;
    ListLevelConfig levelConfig;
    GridConfig gridConfig;
    StyleScriptableObject style;
    PrefabConfig prefabConfig;
    std::vector<Kelvo::ReskinConfig> listReskin = std::vector<Kelvo::ReskinConfig>(3);
    HintConfig hintConfig;
    LevelIntroConfig levelIntroConfig;
    AutoLevelConfig autoLevel;
    AutoLevelSheetConfig autoLevelSheet;
    WaveConfig waveConfig;
    WaterConfig waterConfig = WaterConfig::Default();
    SoundConfig soundConfig;
    FixedPipeConfig fixedPipeConfig;

    // The reskin of the current version, else the third one.
    const Kelvo::ReskinConfig& ReskinConfig() const;
};

} // namespace Kelvo
