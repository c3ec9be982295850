#pragma once
// What the reward actions read: the counters, the creature list, the labels and the needle,
// and the dial's bands.

#include "game/brumo/components/PlayerPrefabHolder.h"
#include "modules/merge/examples/components/SceneObjectHolder.h"
#include "modules/merge/examples/components/TextHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Game::Brumo::Actions {

namespace Detail {
// The dial's total factor for a needle at `degrees` about z (any angle; taken into [0, 360)):
// 2.5 from 180 to 205, 2 above 205 to 245, 1.5 above 245 to 300, else 1.
float DialFactor(float degrees);
// `degrees` in [0, 360).
float NormalizedAngle(float degrees);
}  // namespace Detail

using QuantitativeResourceHandler = Vorn::QuantitativeResource::Components::QuantitativeResourceHandler;
using TextHolder = Vorn::DragMergeMatch::Examples::Components::TextHolder;
using SceneObjectHolder = Vorn::DragMergeMatch::Examples::Components::SceneObjectHolder;

}  // namespace Game::Brumo::Actions
