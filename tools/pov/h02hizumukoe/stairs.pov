// The building's inside emergency stairs at night: bare concrete flights that turn back
// on themselves at each landing, a painted steel rail round the well, one green
// emergency light on the landing wall. Seen from the top of a flight, looking down
// the way I ran; the flight above, where the laughing came from, is behind me.
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }
#declare R = seed(5113);

#declare Rise = 0.18; #declare Tread = 0.26; #declare N = 9;
#declare FlightW = 1.0;            // each flight's width
#declare Well = 0.16;              // the gap between the two flights
#declare LandY = -N * Rise;        // the landing below
#declare LandZ = N * Tread;        // where it begins
#declare EndZ = LandZ + 1.15;      // its end wall
#declare X0 = -FlightW - Well;     // the far side of the flight beyond the well
#declare C_Green = rgb <0.18, 1.0, 0.45>;

PortraitCam(<0.55, 1.62, -0.75>, <0.1, -2.5, 2.3>, 56)

// ---------------------------------------------------------------- light
// the emergency light over the landing, and the one on the floor above, behind me
light_source {
  <-0.1, LandY + 2.25, EndZ - 0.12> colour C_Green * 0.3
  area_light x * 0.3, y * 0.1, 3, 2 adaptive 1
  fade_distance 1.4 fade_power 2
}
light_source {
  <0.4, 2.3, -1.8> colour C_Green * 0.08
  area_light x * 0.3, y * 0.1, 3, 2 adaptive 1
  fade_distance 1.6 fade_power 2
}
Fill(<0, 1, -1>, rgb <0.001, 0.0016, 0.0012>)
// the lamp's case: a green glow, nothing written on it
union {
  box { <-0.19, -0.075, -0.035>, <0.19, 0.075, 0.0> texture { pigment { rgb 0.5 } finish { F_Satin } } }
  box { <-0.165, -0.055, -0.037>, <0.165, 0.055, -0.034> texture { pigment { C_Green } finish { ambient 0 diffuse 0 emission 0.9 } } }
  no_shadow
  translate <-0.1, LandY + 2.25, EndZ>
}

// ---------------------------------------------------------------- the stairs
#macro T_Steps() T_Concrete(rgb <0.42, 0.41, 0.39>) #end
// a step: the concrete block under its tread, a steel nosing along its front edge,
// worn pale in the middle where feet land
#macro Step(XA, XB, Y, ZA, ZB, Dir)
  box { <XA, Y - Rise - 0.2, min(ZA, ZB)>, <XB, Y, max(ZA, ZB)> T_Steps() }
  box { <XA + 0.02, Y - 0.004, (Dir > 0 ? ZA - 0.005 : ZA - 0.04)>, <XB - 0.02, Y + 0.003, (Dir > 0 ? ZA + 0.04 : ZA + 0.005)>
    texture { pigment { rgb 0.22 } normal { gradient x 0.4 scale 0.006 } finish { ambient 0 diffuse 0.5 specular 0.4 roughness 0.02 } } }
#end
// the flight I stand at the top of, going down away from me
#for (K, 1, N)
  Step(0, FlightW, -K * Rise, (K - 1) * Tread, K * Tread, 1)
#end
// the landing, and the next flight going down again back under this one
box { <X0, LandY - 0.3, LandZ>, <FlightW, LandY, EndZ> T_Steps() }
#for (K, 1, N)
  Step(X0, -Well, LandY - K * Rise, LandZ - (K - 1) * Tread, LandZ - K * Tread, -1)
#end
// the underside of the flight above the lower one: a sloping concrete soffit
box { <X0, -0.25, 0>, <-Well, 0, 3.2> rotate x * -34.7 translate <0, 0.1, 0> T_Steps() }
// the floor I stand on, at the top
box { <X0, -0.3, -2.5>, <FlightW, 0, 0> T_Steps() }

// ---------------------------------------------------------------- walls
#declare T_Wall = texture {
  // the lower half painted a dull grey-green, the upper bare, a line between
  pigment { gradient y colour_map {
    [0 rgb <0.34, 0.37, 0.34>] [0.45 rgb <0.34, 0.37, 0.34>] [0.45 rgb 0.2] [0.47 rgb 0.2] [0.47 rgb <0.5, 0.49, 0.46>] [1 rgb <0.5, 0.49, 0.46>] }
    scale 2 translate y * -1.0 }
  normal { granite 0.15 scale 0.03 }
  finish { F_Matte }
}
// the wall on my right, the end wall of the landing, the wall beyond the lower flight
box { <FlightW, -5, -2.5>, <FlightW + 0.2, 4, EndZ + 0.2> texture { T_Wall } }
box { <X0 - 0.2, -5, EndZ>, <FlightW + 0.2, 4, EndZ + 0.2> texture { T_Wall translate y * LandY } }
box { <X0 - 0.2, -5, -2.5>, <X0, 4, EndZ + 0.2> texture { T_Wall translate y * LandY } }
// a drain pipe down the corner
cylinder { <FlightW - 0.06, -5, EndZ - 0.06>, <FlightW - 0.06, 4, EndZ - 0.06>, 0.04 T_PaintedSteel(rgb <0.3, 0.32, 0.3>, 0.2) }

// ---------------------------------------------------------------- the rail
// a steel rail round the inside of the well: a round top rail on square bars
#macro T_Rail() T_PaintedSteel(rgb <0.16, 0.22, 0.2>, 0.12) #end
#declare RailH = 0.85;
// along the flight going down (x = 0, a little inside the well)
#declare RX = -0.03;
union {
  cylinder { <RX, RailH, 0>, <RX, RailH + LandY, LandZ>, 0.022 }
  #for (K, 0, N * 2)
    #local Z = K * Tread / 2 + 0.05;
    #local Yb = -floor(Z / Tread) * Rise - Rise;
    box { <RX - 0.008, Yb, Z - 0.008>, <RX + 0.008, RailH - Z / Tread * Rise, Z + 0.008> }
  #end
  // round the turn at the landing and back along the lower flight
  cylinder { <RX, RailH + LandY, LandZ>, <RX, RailH + LandY, LandZ + 0.25>, 0.022 }
  torus { Well / 2 + 0.03, 0.022 clipped_by { plane { -z, 0 } } rotate y * 0 translate <-Well / 2, RailH + LandY, LandZ + 0.25> }
  cylinder { <-Well - 0.03, RailH + LandY, LandZ + 0.25>, <-Well - 0.03, RailH + LandY, LandZ>, 0.022 }
  cylinder { <-Well - 0.03, RailH + LandY, LandZ>, <-Well - 0.03, RailH + 2 * LandY, 0>, 0.022 }
  #for (K, 0, 5)
    box { <RX - 0.008, LandY, LandZ + 0.03 + K * 0.04>, <RX + 0.008, LandY + RailH, LandZ + 0.046 + K * 0.04> }
  #end
  T_Rail()
}
