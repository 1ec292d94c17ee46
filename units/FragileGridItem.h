#pragma once
// The spatial-grid entry that stands for an entity in grid queries: a unit's model (its hit
// volumes are the model's shapes), else the entry the entity keeps of its own (GetGridItem); null
// when it has neither or the entry is not in a grid. Queries that skip an entity (a projectile's
// launcher, a gun's own ship) skip this entry.
class SEntity;
class cSpatialGridItem;

cSpatialGridItem* FragileGridItem(SEntity* entity);
