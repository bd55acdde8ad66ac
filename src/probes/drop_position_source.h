#pragma once

// What a live drop asks of the position input when it captures its position: whether the input is switched
// on, and the last fix with its ocean depth and depth offset when that fix is younger than the given age.
// The location input implements it; until one is wired in, the default answers that no fix is known.
class CDropPositionSource {
 public:
  virtual ~CDropPositionSource() = default;
  virtual bool IsEnabled() = 0;
  // True, with the four values, only when the last fix is less than maxAgeSeconds old.
  virtual bool GetPosition(double& latitude, double& longitude, double& oceanDepth, double& depthOffset,
                           double maxAgeSeconds) = 0;
  // How old the latest fix is, in seconds; negative when there is none.
  virtual double GetFixAgeSeconds() { return -1.0; }
};

// The position input of a program without one: switched on, never a fix.
class CNoDropPosition : public CDropPositionSource {
 public:
  bool IsEnabled() override { return true; }
  bool GetPosition(double&, double&, double&, double&, double) override { return false; }
};
