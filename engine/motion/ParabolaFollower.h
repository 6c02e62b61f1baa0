#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/motion/Parabola.h"

namespace tidepool::engine {

class GameObject;
class Transform;

// Flies its object along the Parabola through a route of three points (start, middle, end), at an even
// speed along the curve or in a set time to the end, in game time (a time scale of 0 freezes it).
//
// The route is three fixed points or three Transforms; Transforms are read when a flight starts (the flight
// keeps that arc even if they move on) and every frame while the guide shows. A route point whose object is
// destroyed stays where it was when the route was set. FollowParabola() puts the
// object at the start and flies; at the end point Completed is raised once, and the object either stops
// there or, with ContinuePastEnd, flies on along the same arc until Stop() (which a landing usually calls).
// Stop() ends the flight at once where the object is, without Completed.
//
// The guide: GuidePoints() are DotCount points spaced evenly along the route from start to end, kept up to
// date after Update while the guide is visible, for drawing. With a dot template set, one child object per
// point is built from it and placed there, shown and hidden with the guide.
class ParabolaFollower final : public Behaviour {
public:
    void SetRoute(Vector3 start, Vector3 middle, Vector3 end);
    void SetRoute(Transform& start, Transform& middle, Transform& end);
    // The arc through the route as it is now.
    Parabola Route() const;
    // The arc of the flight under way (or the last one).
    const Parabola& FlightPath() const { return _flight; }

    // Units a second along the curve; the flight's timing becomes speed-based.
    void SetSpeed(float unitsPerSecond);
    // Seconds from start to end (at least 0.0001); the flight's timing becomes time-based, its speed set at
    // launch from the arc's length.
    void SetDuration(float seconds);
    float Speed() const { return _speed; }
    void SetContinuePastEnd(bool continuePastEnd) { _continuePastEnd = continuePastEnd; }
    bool ContinuesPastEnd() const { return _continuePastEnd; }

    void FollowParabola();
    void Stop() { _following = false; }
    bool IsFollowing() const { return _following; }
    // Seconds since the flight started (while it runs, or when it stopped).
    float ElapsedTime() const;
    // Distance flown as a fraction of the start-to-end length; over 1 past the end.
    float Progress() const;
    // Along the curve at the flight's speed; zero when not flying.
    Vector3 Velocity() const;

    // Where and when (seconds after launch, at this follower's speed) the arc comes down to this height:
    // the flight under way, or the route and settings as they are when none is.
    std::optional<Vector3> LandingPoint(float height) const;
    std::optional<float> LandingTime(float height) const;

    Event<> Completed;

    int DotCount() const { return _dotCount; }
    void SetDotCount(int count);
    // The name of a registered template built for each dot, or empty for points only.
    void SetDotTemplate(std::string prefabName);
    void SetGuideVisible(bool visible);
    bool GuideVisible() const { return _guideVisible; }
    const std::vector<Vector3>& GuidePoints() const { return _guidePoints; }
    // The dot objects, when a template is set (for recolouring and the like).
    const std::vector<Ref<GameObject>>& GuideDots() const { return _dots; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // The speed a flight on this arc goes at under the current timing.
    float SpeedOn(const Parabola& arc) const;
    void RefreshGuide();
    void RebuildDots();

    enum class Timing { Speed, Duration };

    Vector3 _points[3]{};
    Ref<Transform> _pointTransforms[3];
    bool _routeByTransforms = false;

    Timing _timing = Timing::Speed;
    float _speed = 5.f;
    float _duration = 1.f;
    bool _continuePastEnd = false;

    Parabola _flight;
    float _flightSpeed = 0.f;
    float _flightLength = 0.f;
    float _distance = 0.f;
    float _t = 0.f;
    bool _following = false;
    bool _completed = false;

    int _dotCount = 10;
    bool _guideVisible = false;
    std::string _dotTemplate;
    std::vector<Vector3> _guidePoints;
    std::vector<Ref<GameObject>> _dots;
};

}  // namespace tidepool::engine
