/*
 * Ties an obstacle's lifetime to the navigation world's registry: both constructors add the new
 * object's own address and the destructor takes it out, so a copy is registered separately from
 * its source.
 */
#include "Platform/Engine/AI/NavMeshObstacle.h"

#include "Platform/Engine/AI/NavMeshWorld.h"

namespace Engine {

NavMeshObstacle::NavMeshObstacle() { Detail::NavMeshWorld::Get().Add(*this); }

NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other)
    : Behaviour(other), shape_(other.shape_), center_(other.center_), size_(other.size_), radius_(other.radius_),
      height_(other.height_), carving_(other.carving_) {
  Detail::NavMeshWorld::Get().Add(*this);
}

NavMeshObstacle::~NavMeshObstacle() { Detail::NavMeshWorld::Get().Remove(*this); }

}  // namespace Engine
