/*
 * Gives every scene a root node whose anchors span 0,0 to 1,1.
 */
#include "engine/Scene.h"

namespace com::ostrune::fennicrest {

Scene::Scene() : _root(std::make_shared<UiNode>("root")) {
    _root->AnchorMin = {0, 0};
    _root->AnchorMax = {1, 1};
    _root->Size = {0, 0};
}

Scene::~Scene() = default;

}  // namespace com::ostrune::fennicrest
