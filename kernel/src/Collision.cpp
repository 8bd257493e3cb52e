// Sprite collisions: the kernel's table of which type collides with which, the candidates each sprite
// collects from registration notices, and the per-frame detection whose handlers run after all tests.
#include "KernelState.h"
#include "kernel/Sprite.h"

#include <vector>

using MIVOR::detail::State;

namespace {

// Finds typeA's entry by comparing with equi, or returns nullptr when the type has none. OnNotify
// uses it to learn what a sprite's type collides with.
const STR_STRLIST* FindEntry(const LuString& type) {
    for (const STR_STRLIST& entry : State().collisionTable) {
        if (entry.type.equi(type)) return &entry;
    }
    return nullptr;
}

}  // namespace

// Registration works in one direction only: typeB joins typeA's list, and typeA does not join
// typeB's. An empty name is ignored, and a pair that is already present is left alone. For
// example, registering ("ship", "rock") and then ("ship", "bullet") gives one entry: ship with
// [rock, bullet].
void LuSprite::RegisterCollision(const LuString& typeA, const LuString& typeB) {
    if (typeA.empty() || typeB.empty()) return;
    LIST<STR_STRLIST>& table = State().collisionTable;
    for (STR_STRLIST& entry : table) {
        if (!entry.type.equi(typeA)) continue;
        for (const LuString& t : entry.collidesWith) {
            if (t.equi(typeB)) return;
        }
        entry.collidesWith.Append(typeB);
        return;
    }
    STR_STRLIST entry;
    entry.type = typeA;
    entry.collidesWith.Append(typeB);
    table.Append(std::move(entry));
}

// Candidates change only when a register or unregister notice arrives, and type and depth are
// checked at that moment. A sprite whose type or depth changes later keeps its old candidates
// until the other overlay registers again.
void LuSprite::OnNotify(LuEvent* sender, int message) {
    LuTiledOverlay::OnNotify(sender, message);
    const MIVOR::detail::KernelState& s = State();
    if (message != s.registerMessage && message != s.unregisterMessage) return;
    LuOverlay* other = FromEvent(sender);
    if (!other || other == this) return;
    // An unregister notice removes the overlay whatever its type, so no candidate outlives its
    // registration.
    if (message == s.unregisterMessage) {
        candidates_.Remove(other);
        return;
    }
    // A sprite with no type collects no candidates.
    if (GetType().empty()) return;
    const STR_STRLIST* entry = FindEntry(GetType());
    if (!entry) return;
    // Depth is compared only now, when the other registers (or this one does).
    for (const LuString& t : entry->collidesWith) {
        // The test stops at the first listed type that matches. The other overlay is added only if
        // its ZPos equals this sprite's.
        if (other->GetType().equi(t) && other->GetZPos() == GetZPos()) {
            // The Find check keeps each overlay in the list only once when notices repeat.
            if (candidates_.Find(other) < 0) candidates_.Append(other);
            return;
        }
    }
}

// Detection runs in two phases. All records are first collected without calling any handler, so
// handlers cannot disturb the walk over the sprite list. The handlers are then called.
void LuSprite::DoCollisionDetection() {
    MIVOR::detail::KernelState& s = State();
    std::vector<COLLISION> collisions;
    {
        MIVOR::detail::WalkedList<LuSprite>::Walk walk(s.sprites, true);
        while (LuSprite* sprite = walk.Next()) {
            // Only sprites that are initialised, shown, typed and have at least one candidate are
            // tested.
            if (!sprite->IsInitialized() || !sprite->IsShown() || sprite->GetType().empty() ||
                sprite->candidates_.IsEmpty()) {
                continue;
            }
            COLLISION collision;
            collision.sprite = sprite;
            for (LuOverlay* candidate : sprite->candidates_) {
                if (!candidate->IsInitialized()) continue;
                ISECT_INFO counts;
                if (!sprite->Intersects(candidate, &counts)) continue;
                // Hits on candidates of the same type merge into one record by adding up the
                // quadrant counts. For example, two rocks with upperLeft 3 and 5 give one "rock"
                // record with upperLeft 8.
                COLLISION_INFO* record = nullptr;
                for (COLLISION_INFO& info : collision.infos) {
                    if (info.type.equi(candidate->GetType())) record = &info;
                }
                if (record) {
                    record->counts.upperLeft += counts.upperLeft;
                    record->counts.upperRight += counts.upperRight;
                    record->counts.lowerLeft += counts.lowerLeft;
                    record->counts.lowerRight += counts.lowerRight;
                    continue;
                }
                COLLISION_INFO info;
                info.counts = counts;
                info.type = candidate->GetType();
                // Only candidates that are sprites are listed by pointer, for the per-sprite
                // handler.
                if (candidate->IsSprite()) {
                    if (LuSprite* other = dynamic_cast<LuSprite*>(candidate)) info.sprites.Append(other);
                }
                collision.infos.Append(std::move(info));
            }
            // A sprite whose candidates it does not intersect gets no record.
            if (!collision.infos.IsEmpty()) collisions.push_back(std::move(collision));
        }
    }
    if (collisions.empty()) return;

    // The handlers may move or delete sprites; a deleted sprite is cleared from the records (by its
    // destructor) and gets no further calls.
    s.dispatching.push_back(&collisions);
    for (COLLISION& c : collisions) {
        // c.sprite is checked before each call because an earlier handler may have deleted the
        // sprite, which clears it from the record. For each record the type handler runs first,
        // then one call per collided sprite.
        for (int i = 0; c.sprite && i < c.infos.Count(); ++i) {
            COLLISION_INFO& info = c.infos[i];
            c.sprite->OnCollision(info.type, &info);
            for (int k = 0; c.sprite && k < info.sprites.Count(); ++k) {
                if (LuSprite* other = info.sprites[k]) c.sprite->OnCollision(other);
            }
        }
    }
    s.dispatching.pop_back();
}
