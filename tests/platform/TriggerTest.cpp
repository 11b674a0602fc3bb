#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "Recorder.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/physics/BoxCollider2D.h"

using wr::HeadlessEngine;
using Journal = std::vector<std::string>;

namespace {

// Runs an action when its object hears a begin, after the recorder has noted it.
struct OnBegin : wr::Component {
    std::function<void(wr::BoxCollider2D&)> action;
    void OnTriggerBegin(wr::BoxCollider2D& other) override { action(other); }
};

// The cat sits at the origin; the enemy and a third object wait apart until a case moves them
// onto it. Joined in that order, so the cat's collider is the oldest.
struct Field {
    HeadlessEngine h;
    Journal j;
    wr::SceneObject& cat = Make("cat", "Player", {0.0f, 0.0f});
    wr::SceneObject& enemy = Make("enemy", "enemy", {5.0f, 0.0f});
    wr::SceneObject& third = Make("third", "third", {-5.0f, 5.0f});
    wr::BoxCollider2D& catBox = *cat.GetComponent<wr::BoxCollider2D>();
    wr::BoxCollider2D& enemyBox = *enemy.GetComponent<wr::BoxCollider2D>();

    Field() { h.backend().frameSeconds = 0.02; }

    wr::SceneObject& Make(const std::string& name, const std::string& tag, wr::Vec2 at) {
        auto& o = h.scene().CreateObject(name);
        o.SetTag(tag);
        o.SetPosition(at);
        o.AddComponent<wr::BoxCollider2D>();
        auto& r = o.AddComponent<Recorder>();
        r.journal = &j;
        r.label = name;
        return o;
    }
    // Onto the cat; the enemy and the third object then touch each other as well.
    void EnemyOn() { enemy.SetPosition({0.5f, 0.0f}); }
    void ThirdOn() { third.SetPosition({0.0f, 0.2f}); }
    void OnBeginOf(wr::SceneObject& o, std::function<void(wr::BoxCollider2D&)> action) {
        o.AddComponent<OnBegin>().action = std::move(action);
    }
    Journal Take() {
        Journal out;
        for (const auto& line : j) {
            if (line.find(":begin") != std::string::npos ||
                line.find(":end") != std::string::npos) {
                out.push_back(line);
            }
        }
        j.clear();
        return out;
    }
};

struct TriggerCase {
    const char* name;
    std::function<void(Field&)> arrange;  // its events are not checked
    std::function<void(Field&)> act;
    Journal heard;
    int contactsAfter;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

void Nothing(Field&) {}
void StepOnce(Field& f) {
    f.h.Step();
}
void EnemyOnAndStep(Field& f) {
    f.EnemyOn();
    f.h.Step();
}
void ActiveAgainWhileTimeStandsStill(Field& f) {
    EnemyOnAndStep(f);
    f.enemy.SetActive(false);
    f.h.time().timeScale = 0.0f;
    f.enemy.SetActive(true);
}
void BothOnAndStep(Field& f) {
    f.EnemyOn();
    f.ThirdOn();
    f.h.Step();
}

const std::vector<TriggerCase>& TriggerCases() {
    static const std::vector<TriggerCase> cases = {
        {"ANewOverlapBeginsForBothSidesTheLaterColliderFirst",
         Nothing,
         EnemyOnAndStep,
         {"enemy:begin Player", "cat:begin enemy"},
         1},
        {"ALastingOverlapBeginsOnce", EnemyOnAndStep, [](Field& f) { f.h.Step(3); }, {}, 1},
        {"PartingEndsForBothSidesAtTheNextStep",
         EnemyOnAndStep,
         [](Field& f) {
             f.enemy.SetPosition({5.0f, 0.0f});
             f.h.Step();
         },
         {"enemy:end Player", "cat:end enemy"},
         0},
        {"EndsGoOutBeforeTheBeginsOfTheSameStep",
         EnemyOnAndStep,
         [](Field& f) {
             f.enemy.SetPosition({5.0f, 0.0f});
             f.ThirdOn();
             f.h.Step();
         },
         {"enemy:end Player", "cat:end enemy", "third:begin Player", "cat:begin third"},
         1},
        {"PairsBeginInTheOrderTheirCollidersJoined",
         Nothing,
         BothOnAndStep,
         {"enemy:begin Player", "cat:begin enemy", "third:begin Player", "cat:begin third",
          "third:begin enemy", "enemy:begin third"},
         3},
        {"DisablingAColliderEndsItsContactsAtOnceForBothSides",
         EnemyOnAndStep,
         [](Field& f) { f.enemyBox.SetEnabled(false); },
         {"cat:end enemy", "enemy:end Player"},
         0},
        {"ADisabledColliderTakesNoPart",
         [](Field& f) {
             EnemyOnAndStep(f);
             f.enemyBox.SetEnabled(false);
         },
         [](Field& f) { f.h.Step(3); },
         {},
         0},
        {"AColliderEnabledAgainBeginsAtTheNextStep",
         [](Field& f) {
             EnemyOnAndStep(f);
             f.enemyBox.SetEnabled(false);
         },
         [](Field& f) {
             f.enemyBox.SetEnabled(true);
             f.h.Step();
         },
         {"enemy:begin Player", "cat:begin enemy"},
         1},
        {"DeactivationEndsContactsAtOnceForTheSideStillActive",
         EnemyOnAndStep,
         [](Field& f) { f.enemy.SetActive(false); },
         {"cat:end enemy"},
         0},
        {"AnObjectActiveAgainBeginsNothingWhileTimeStandsStill",
         ActiveAgainWhileTimeStandsStill,
         [](Field& f) { f.h.Step(5); },
         {},
         0},
        {"AnObjectActiveAgainBeginsWhenStepsResume",
         [](Field& f) {
             ActiveAgainWhileTimeStandsStill(f);
             f.h.Step(5);
         },
         [](Field& f) {
             f.h.time().timeScale = 1.0f;
             f.h.Step();
         },
         {"enemy:begin Player", "cat:begin enemy"},
         1},
        {"DestroyingAnObjectEndsItsContactsForTheOtherSideByTheFramesEnd",
         EnemyOnAndStep,
         [](Field& f) {
             f.h.scene().Destroy(f.enemy);
             f.h.Step();
         },
         {"cat:end enemy"},
         0},
        {"BothSidesHearTheBeginEvenWhenTheFirstSwitchesItsColliderOff",
         // The enemy joined later, so it hears first, and switches its collider off at once,
         // as a falling object does when it hits something.
         [](Field& f) {
             f.OnBeginOf(f.enemy, [&f](wr::BoxCollider2D&) { f.enemyBox.SetEnabled(false); });
         },
         EnemyOnAndStep,
         {"enemy:begin Player", "cat:begin enemy", "enemy:end Player", "cat:end enemy"},
         0},
        {"ASideDeactivatedByTheFirstSidesBeginHearsNeitherBeginNorEnd",
         [](Field& f) {
             f.OnBeginOf(f.enemy, [&f](wr::BoxCollider2D&) { f.cat.SetActive(false); });
         },
         EnemyOnAndStep,
         {"enemy:begin Player", "enemy:end Player"},
         0},
        {"NobodyHearsAnEndForABeginThatNeverWentOut",
         // Switched off from the cat's first begin, the third object's pairs end before anyone
         // heard of them.
         [](Field& f) {
             f.OnBeginOf(f.cat, [&f](wr::BoxCollider2D&) { f.third.SetActive(false); });
         },
         BothOnAndStep,
         {"enemy:begin Player", "cat:begin enemy"},
         1},
        {"AContactWhoseBeginWentOutEndsAtOnceWhenAHandlerSwitchesItOff",
         [](Field& f) {
             f.OnBeginOf(f.cat, [&f](wr::BoxCollider2D& other) {
                 if (other.Owner().CompareTag("third")) {
                     f.enemyBox.SetEnabled(false);
                 }
             });
         },
         BothOnAndStep,
         {"enemy:begin Player", "cat:begin enemy", "third:begin Player", "cat:begin third",
          "cat:end enemy", "enemy:end Player"},
         1},
        {"TwoCollidersOfOneObjectNeverTouch",
         [](Field& f) { f.cat.AddComponent<wr::BoxCollider2D>(); },
         StepOnce,
         {},
         0},
    };
    return cases;
}

class Triggers : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(Triggers, HeardInOrder) {
    const TriggerCase& c = GetParam();
    Field f;
    c.arrange(f);
    f.Take();
    c.act(f);
    EXPECT_EQ(f.Take(), c.heard);
    EXPECT_EQ(f.h.engine().Physics().ContactCount(), c.contactsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Triggers, ::testing::ValuesIn(TriggerCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Every begin a side hears is followed by at most one end, and no end comes without its begin.
// A side whose own object goes inactive hears nothing more of its contacts.
struct Ledger : wr::Component {
    std::set<const wr::BoxCollider2D*> touching;
    int faults = 0;
    std::function<void()> onBegin;
    bool* alive = nullptr;
    const wr::BoxCollider2D* own = nullptr;
    std::vector<std::uint64_t>* begins = nullptr;  // the step's begins, as pairs of serials

    void OnTriggerBegin(wr::BoxCollider2D& other) override {
        if (!touching.insert(&other).second) {
            ++faults;
        }
        const auto low = static_cast<std::uint64_t>(std::min(own->Serial(), other.Serial()));
        const auto high = static_cast<std::uint64_t>(std::max(own->Serial(), other.Serial()));
        begins->push_back(low << 32 | high);
        onBegin();
    }
    void OnTriggerEnd(wr::BoxCollider2D& other) override {
        if (touching.erase(&other) == 0) {
            ++faults;
        }
    }
    void OnDisable() override { touching.clear(); }
    void OnDestroy() override { *alive = false; }
};

// Boxes of every size (a few turned inside out) moving a little or put somewhere else, joining,
// leaving and being switched off from inside begin handlers: the contacts are exactly the
// overlapping pairs of the boxes that took part, both sides' events stay balanced, and a
// step's begins go out in the order of the pairs' serials. A few boxes in a small field, and
// enough in a larger one that a step's pairs run into the thousands and its serials over
// several digits of the sort.
struct ChurnCase {
    int boxes;
    float field;
    int frames;
};

void Churn(const ChurnCase& churn) {
    struct Entry {
        wr::SceneObject* object;
        wr::BoxCollider2D* box;
        Ledger* ledger;
        bool alive;
    };
    std::deque<Entry> entries;  // outlives the engine: the last destroy hooks write into it
    std::vector<std::uint64_t> begins;
    wr::Random random(11);
    HeadlessEngine h;
    h.backend().frameSeconds = 0.02;
    const auto randomSize = [&random] {
        const float s = random.Range(0.2f, 2.5f);
        return random.Range(0, 20) == 0 ? -s : s;
    };
    const auto spawn = [&] {
        const std::size_t index = entries.size();
        auto& o = h.scene().CreateObject("box");
        o.SetPosition({random.Range(0.0f, churn.field), random.Range(0.0f, churn.field)});
        auto& box = o.AddComponent<wr::BoxCollider2D>();
        box.SetSize({randomSize(), randomSize()});
        auto& ledger = o.AddComponent<Ledger>();
        ledger.own = &box;
        ledger.begins = &begins;
        entries.push_back({&o, &box, &ledger, true});
        ledger.alive = &entries[index].alive;
        ledger.onBegin = [&, index] {
            // Now and then a handler switches some other box off, one way or another.
            const int roll = random.Range(0, 40);
            Entry& victim = entries[random.Range(0, static_cast<int>(entries.size()))];
            if (roll > 2 || !victim.alive || victim.object == entries[index].object) {
                return;
            }
            if (roll == 0) {
                victim.box->SetEnabled(false);
            } else if (roll == 1) {
                victim.object->SetActive(false);
            } else {
                h.scene().Destroy(*victim.object);
            }
        };
    };
    for (int i = 0; i < churn.boxes; ++i) {
        spawn();
    }

    int live = churn.boxes;
    for (int frame = 0; frame < churn.frames; ++frame) {
        for (Entry& e : entries) {
            if (!e.alive) {
                continue;
            }
            wr::Vec2 p = e.object->Position();
            if (random.Range(0, 10) == 0) {
                p = {random.Range(0.0f, churn.field), random.Range(0.0f, churn.field)};
            } else {
                p += wr::Vec2{random.Range(-0.2f, 0.2f), random.Range(-0.2f, 0.2f)};
            }
            e.object->SetPosition(p);
            if (random.Range(0, 50) == 0) {
                e.box->SetSize({randomSize(), randomSize()});
            }
            if (!e.box->Enabled() && random.Range(0, 3) == 0) {
                e.box->SetEnabled(true);
            } else if (e.box->Enabled() && random.Range(0, 100) == 0) {
                e.box->SetEnabled(false);  // outside any handler: ends at once
            }
            if (!e.object->ActiveSelf() && random.Range(0, 3) == 0) {
                e.object->SetActive(true);
            }
        }
        for (; live < churn.boxes; ++live) {
            spawn();
        }
        begins.clear();
        h.Step();
        ASSERT_TRUE(std::is_sorted(begins.begin(), begins.end())) << "frame " << frame;
        live = 0;
        for (const Entry& e : entries) {
            live += e.alive ? 1 : 0;
        }

        int pairs = 0;
        for (std::size_t a = 0; a < entries.size(); ++a) {
            const Entry& x = entries[a];
            if (!x.alive) {
                continue;
            }
            ASSERT_EQ(x.ledger->faults, 0) << "frame " << frame << " box " << a;
            if (!x.box->IsActiveAndEnabled()) {
                continue;
            }
            for (std::size_t b = a + 1; b < entries.size(); ++b) {
                const Entry& y = entries[b];
                if (!y.alive || !y.box->IsActiveAndEnabled()) {
                    continue;
                }
                const bool overlap = x.box->WorldRect().Overlaps(y.box->WorldRect());
                pairs += overlap ? 1 : 0;
                ASSERT_EQ(h.engine().Physics().Touching(*x.box, *y.box), overlap)
                    << "frame " << frame << " boxes " << a << " and " << b;
                ASSERT_EQ(x.ledger->touching.count(y.box), overlap ? 1u : 0u);
                ASSERT_EQ(y.ledger->touching.count(x.box), overlap ? 1u : 0u);
            }
        }
        ASSERT_EQ(h.engine().Physics().ContactCount(), pairs) << "frame " << frame;
    }
}

TEST(TriggerSweep, ContactsMatchEveryOverlappingPairThroughChurn) {
    for (const ChurnCase& churn : {ChurnCase{60, 12.0f, 400}, ChurnCase{700, 24.0f, 30}}) {
        SCOPED_TRACE(testing::Message() << churn.boxes << " boxes");
        Churn(churn);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace

namespace {

// Enough boxes that the sweep tests its neighbours in fours, moving each step as the falling
// ones of a big field do, with boxes of every size, a few turned inside out and some objects
// with two colliders: every step's contacts are exactly the pairs a plain sort and sweep of the
// colliders' own rectangles finds.
TEST(TriggerSweep, ManyBoxesTouchExactlyWhereTheirRectanglesOverlap) {
    constexpr int kObjects = 12000;
    constexpr float kWidth = 7000.0f;
    constexpr float kHeight = 10.0f;
    wr::Random random(5);
    HeadlessEngine h;
    h.backend().frameSeconds = 0.02;
    std::vector<wr::SceneObject*> objects;
    std::vector<wr::BoxCollider2D*> boxes;
    const auto randomSize = [&random] {
        const float s = random.Range(0.1f, 1.5f);
        return random.Range(0, 20) == 0 ? -s : s;
    };
    for (int i = 0; i < kObjects; ++i) {
        auto& o = h.scene().CreateObject("box");
        o.SetPosition({random.Range(0.0f, kWidth), random.Range(0.0f, kHeight)});
        objects.push_back(&o);
        const int colliders = random.Range(0, 10) == 0 ? 2 : 1;
        for (int c = 0; c < colliders; ++c) {
            auto& box = o.AddComponent<wr::BoxCollider2D>();
            box.SetSize({randomSize(), randomSize()});
            box.SetOffset({random.Range(-0.3f, 0.3f), 0.0f});
            boxes.push_back(&box);
        }
    }
    for (int frame = 0; frame < 6; ++frame) {
        for (wr::SceneObject* o : objects) {
            wr::Vec2 p = o->Position();
            p.y -= random.Range(0.02f, 0.12f);
            if (p.y < 0.0f) {
                p = {random.Range(0.0f, kWidth), p.y + kHeight};
            }
            o->SetPosition(p);
        }
        h.Step();

        std::vector<std::size_t> order(boxes.size());
        std::vector<wr::Rect> rects(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            order[i] = i;
            rects[i] = boxes[i]->WorldRect();
        }
        const auto left = [&rects](std::size_t i) { return std::min(rects[i].x, rects[i].XMax()); };
        const auto right = [&rects](std::size_t i) {
            return std::max(rects[i].x, rects[i].XMax());
        };
        std::sort(order.begin(), order.end(),
                  [&left](std::size_t a, std::size_t b) { return left(a) < left(b); });
        int pairs = 0;
        for (std::size_t a = 0; a < order.size(); ++a) {
            for (std::size_t b = a + 1; b < order.size() && left(order[b]) <= right(order[a]);
                 ++b) {
                const wr::BoxCollider2D& x = *boxes[order[a]];
                const wr::BoxCollider2D& y = *boxes[order[b]];
                if (&x.Owner() == &y.Owner() || !rects[order[a]].Overlaps(rects[order[b]])) {
                    continue;
                }
                ++pairs;
                ASSERT_TRUE(h.engine().Physics().Touching(x, y))
                    << "frame " << frame << " serials " << x.Serial() << " and " << y.Serial();
            }
        }
        ASSERT_GT(pairs, 1000);
        ASSERT_EQ(h.engine().Physics().ContactCount(), pairs) << "frame " << frame;
    }
}

}  // namespace
