// The hospital's back stairs at night: bare concrete flights with a steel handrail, a
// half landing between each floor, the flights turning back on themselves round a
// narrow well. The ground floor's green exit light is the only light they get.
// Floors are 3.2 m apart; the ground floor is at y = 0, the basement at -3.2.
// Settings (numbers, given with Declare=):
//   View   0 from the ground floor looking down the first flight to the landing,
//          1 from the foot of the stairs in the basement, looking up towards the glow,
//          2 from three steps below the top of the last flight, the nurse standing there
//   Nurse  1 the night nurse stands at the top with her torch (View 2)
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "hospital.inc"
#include "nurse.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Nurse) #declare Nurse = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare Rise = 0.16;
#declare Tread = 0.28;
#declare Steps = 10;                      // steps in a flight: half a floor
#declare Run = Steps * Tread;
#declare FlightW = 1.1;
#declare Well = 0.2;                      // the gap between the two flights
#declare LandD = 1.3;                     // how deep a landing is
#declare Floors = 4;                      // how many half floors are built below the ground floor

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<-0.7, 1.7, -0.9>, <-0.6, -2.7, 3.0>, 60) #break
  #case (1) PortraitCam(<0.66, -3.2 + 0.9, -1.1>, <0.55, -0.5, 3.2>, 56) #break
  #case (2) PortraitCam(<-0.56, -3 * Rise + 1.3, 0.85>, <-0.6, 1.18, -0.6>, 44) #break
#end

// ---------------------------------------------------------------- light
// The stairs open off the ground-floor corridor, which runs across their head (z from
// -3 to -0.6). Over the opening, on the corridor's far wall, the green exit light.
union { ExitLight(0, 1, 2.3, 0, 0.8) rotate y * 90 translate <-0.6, 0, -3> }
// the corridor's one lamp left on, off to the right: white, from the side
CeilingLight(<1.8, 2.6, -1.8>, 0.7)
// down the well, a little of the green finds every landing
light_source { <0, 2.2, 0.6> colour rgb <0.03, 0.14, 0.06> * (View = 1 ? 1.6 : 1)
  spotlight point_at <0, -6, 0.8> radius 12 falloff 30 fade_distance 3 fade_power 2 }
#if (View = 1)
  // far below: the cold light of the basement corridor I ran from, behind me, and the
  // ground floor's green washing the ceiling at the very top of the well
  light_source { <0.6, -1.0, -1.3> colour rgb <0.1, 0.12, 0.16>
    spotlight point_at <0.5, -3.0, 1.5> radius 30 falloff 60 fade_distance 1.5 fade_power 2 }
  box { <-1.4, 2.55, -0.4>, <1.4, 2.6, 4.4>
    texture { pigment { spherical scale 3 translate <-0.6, 2.5, -0.6>
      colour_map { [0 rgb 0] [1 rgb <0.1, 0.5, 0.22>] } } finish { ambient 0 emission 0.3 diffuse 0 } } no_shadow }
#end
Fill(<0, 1, -1>, rgb <0.002, 0.003, 0.003>)

// ---------------------------------------------------------------- the stairwell
// A flight going down from (x side, y top) over the run; Dir 1 runs to +z, -1 to -z.
#macro Flight(X0, X1, Ytop, Z0, Dir)
  union {
    #for (K, 0, Steps - 1)
      #local Y = Ytop - (K + 1) * Rise;
      #local Za = Z0 + Dir * K * Tread;
      #local Zb = Za + Dir * Tread;
      box { <X0, Y - 0.2, min(Za, Zb)>, <X1, Y + Rise * 0.02, max(Za, Zb)> }
      // the nosing of each step, a steel strip worn bright
      box { <X0 + 0.03, Y, Za - Dir * 0.0>, <X1 - 0.03, Y + 0.006, Za + Dir * 0.04> T_Metal(rgb <0.42, 0.42, 0.4>) }
    #end
    // the slab under the steps, its underside one smooth slope
    box { <X0, -0.18, 0>, <X1, 0, vlength(<0, Steps * Rise, Run>)>
      rotate x * degrees(atan2(Rise, Tread)) scale <1, 1, Dir> translate <0, Ytop - Rise, Z0> }
    T_Concrete(rgb <0.42, 0.42, 0.4>)
  }
#end

// The handrail of a flight: posts on the well's edge and a rail sloping with the steps.
#macro Rail(X, Ytop, Z0, Dir)
  union {
    cylinder { <X, Ytop + 0.85, Z0>, <X, Ytop - Steps * Rise + 0.85, Z0 + Dir * Run>, 0.022 }
    #for (K, 0, Steps, 2)
      cylinder { <X, Ytop - K * Rise, Z0 + Dir * K * Tread>, <X, Ytop - K * Rise + 0.85, Z0 + Dir * K * Tread>, 0.012 }
    #end
    T_PaintedSteel(rgb <0.2, 0.22, 0.2>, 0.15)
  }
#end

#declare XL0 = -Well / 2 - FlightW;
#declare XL1 = -Well / 2;
#declare XR0 = Well / 2;
#declare XR1 = Well / 2 + FlightW;

union {
  // ground floor: the corridor across the head of the stairs
  box { <-6, -0.3, -3>, <6, 0, 0> T_Lino(rgb <0.36, 0.4, 0.37>) }
  box { <-6, 2.6, -3>, <6, 2.7, -0.6> T_Plaster(rgb <0.55, 0.55, 0.52>) }
  box { <-6, 0, -3.2>, <6, 2.7, -3> T_WallPaint(rgb <0.6, 0.58, 0.52>) }
  box { <-6, 0, -3.0>, <6, 0.9, -2.994> T_WallPaint(rgb <0.33, 0.38, 0.36>) }
  box { <-6, 0, -0.6>, <XL0, 2.7, -0.4> T_WallPaint(rgb <0.6, 0.58, 0.52>) }
  box { <XR1, 0, -0.6>, <6, 2.7, -0.4> T_WallPaint(rgb <0.6, 0.58, 0.52>) }
  // the half floors going down: down along -x side to +z, then back along +x to -z
  #for (F, 0, Floors - 1)
    #local Top = -F * 1.6;
    #if (mod(F, 2) = 0)
      Flight(XL0, XL1, Top, 0, 1)
      Rail(XL1 - 0.04, Top, 0, 1)
      // the landing at the far end
      box { <XL0, Top - 1.6 - 0.25, Run>, <XR1, Top - 1.6, Run + LandD> T_Concrete(rgb <0.4, 0.4, 0.38>) }
    #else
      Flight(XR0, XR1, Top, Run, -1)
      Rail(XR0 + 0.04, Top, Run, -1)
      box { <XL0, Top - 1.6 - 0.25, -LandD>, <XR1, Top - 1.6, 0> T_Concrete(rgb <0.4, 0.4, 0.38>) }
    #end
  #end
  // walls of the stairwell, and its ceiling over the ground floor
  box { <XL0 - 0.3, -8, -0.4>, <XL0, 3.2, Run + LandD + 0.3> T_Plaster(rgb <0.5, 0.5, 0.47>) }
  box { <XR1, -8, -0.4>, <XR1 + 0.3, 3.2, Run + LandD + 0.3> T_Plaster(rgb <0.5, 0.5, 0.47>) }
  box { <XL0 - 0.3, -8, Run + LandD>, <XR1 + 0.3, 3.2, Run + LandD + 0.3> T_Plaster(rgb <0.5, 0.5, 0.47>) }
  box { <XL0 - 0.3, -8, -LandD - 0.3>, <XR1 + 0.3, -0.3, -LandD> T_Plaster(rgb <0.5, 0.5, 0.47>) }
  box { <XL0 - 0.3, 2.6, -0.6>, <XR1 + 0.3, 2.9, Run + LandD + 0.3> T_Plaster(rgb <0.45, 0.45, 0.43>) }
  // at the bottom, the basement's floor
  box { <XL0 - 0.3, -8.1, -3>, <XR1 + 0.3, -6.4, Run + LandD + 0.3> T_Concrete(rgb <0.3, 0.3, 0.29>) }
 
}

#if (Nurse)
  #declare NurseAt = <-0.6, 0, -0.55>;
  // the corridor's other lamp, off to her right and a little behind her: the side of her
  // face it finds, the rest of her in shadow
  light_source { <-2.6, 2.4, -0.8> colour rgb <0.6, 0.63, 0.66>
    spotlight point_at NurseAt + <0, 1.52, 0> radius 3 falloff 7 tightness 5 fade_distance 1.6 fade_power 2 }
  // the corridor's light behind her, on the white of her uniform's edges
  light_source { NurseAt + <0.35, 1.9, -1.6> colour rgb <0.5, 0.52, 0.5>
    spotlight point_at NurseAt + <0, 1.0, 0> radius 20 falloff 35 fade_distance 1.2 fade_power 2 }
  object { NightNurse() rotate y * 180 translate NurseAt }
  NurseTorch(NurseAt, <-0.56, -3 * Rise + 1.3, 0.85>)
#end
