// The front door of an old flat seen from inside: a steel door with its mail slot,
// knob, thumb-turn, peephole and chain, the genkan a step below the floor.
// Settings (all numbers, given with Declare=):
//   View   0 from the futon, 1 close on the gap from the left, 2 standing at the door
//          beside the jamb, 3 from the futon on a long lens, on the mail slot and the lock
//   Open   how far the door stands open, degrees (it opens outwards)
//   Chain  1 the chain is on, 0 it hangs from the frame
//   Thumb  0 the thumb-turn upright (locked), 1 turned flat (open)
//   Hand   1 a long hand out of the mail slot, reaching up the door
//   Eye    0 none, else how narrow the eye in the gap is (0.1 .. 1)
//   Blocked 1 something outside fills the gap and the outside light is gone
//   Man    1 a man stands in the doorway, backlit, grinning
//   Dusk   1 the outside is lit by a low red sun instead of the corridor lamp
//   Pass   which render pass (passes.inc): the hand, the eye and the man are the figure
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "figures.inc"
#include "passes.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Open) #declare Open = 0; #end
#ifndef (Chain) #declare Chain = 1; #end
#ifndef (Thumb) #declare Thumb = 0; #end
#ifndef (Hand) #declare Hand = 0; #end
#ifndef (Eye) #declare Eye = 0; #end
#ifndef (Blocked) #declare Blocked = 0; #end
#ifndef (Man) #declare Man = 0; #end
#ifndef (Dusk) #declare Dusk = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare DoorW = 0.84;
#declare DoorH = 1.9;
#declare Hinge = -DoorW / 2;
#declare Paint = rgb <0.42, 0.4, 0.35>;
// The flat, the door and its chain stand in front of whoever is outside, and behind
// the hand that has come in.
#macro Near()
  #if (Man | Eye > 0) FrontOnly() #else SetOnly() #end
#end

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<-0.4, 0.42, -2.7>, <0.02, 1.12, 0>, 34) #break
  #case (1) PortraitCam(<-0.25, 1.38, -0.75>, <DoorW / 2 + 0.016, 1.482, 0.16>, 6) #break
  #case (2) PortraitCam(<0.47, 1.42, -0.62>, <0.2, 1.5, 0.9>, 40) #break
  #case (3) PortraitCam(<-0.3, 0.45, -2.6>, <0.12, 0.84, 0>, 11) #break
#end

// ---------------------------------------------------------------- light
#if (Dusk)
  // a low red sun across the open walkway
  Sun(<0.8, 0.12, 1>, rgb <1.6, 0.55, 0.22>)
  // (a point when the man stands in it: his face would cost every soft shadow sample)
  Lamp(<0, 1.8, 1.2>, rgb <0.5, 0.22, 0.12> * (Man ? 0.6 : 1), (Man ? 0 : 1.2), 2.5)
  Fill(<0.3, 1.6, -2.5>, rgb <0.05, 0.04, 0.04> * (Man ? 0.15 : 1))
#else
  // the walkway lamp outside, on all night: it shows under the door and in the peephole
  Lamp(<0.3, 2.35, 0.9>, rgb <1.6, 1.45, 1.1>, 0.25, 1.2)
  // a street light through the curtains of the room behind: cold, faint, from the left
  SpotLamp(<-0.9, 1.9, -4.6>, <0.2, 1.2, 0>, rgb <0.09, 0.1, 0.15> * (Hand ? 0.4 : 1), 8, 30, 0.8, 4.5)
  Fill(<0.5, 1.2, -2>, rgb <0.006, 0.007, 0.01>)
#end
#if (Hand)
  // the walkway's light coming in through the open slot and under the door, both from
  // below: up the arm, across the knuckles, throwing the fingers' shadows up the steel
  SpotLamp(<0.09, 0.738, -0.004>, <0.1, 1.1, -0.12>, rgb <1.8, 1.6, 1.25>, 35, 70, 0.02, 0.25)
  SpotLamp(<-0.07, 0.738, -0.004>, <0.0, 1.1, -0.12>, rgb <1.1, 0.98, 0.78>, 35, 70, 0.02, 0.25)
  SpotLamp(<0.05, 0.01, -0.03>, <0.1, 0.9, -0.06>, rgb <0.5, 0.45, 0.36>, 30, 70, 0.3, 0.6)
#end

// ---------------------------------------------------------------- the flat
union {
  // walls of the genkan and the kitchen passage
  difference {
    box { <-1.0, -0.3, -6>, <1.3, 2.45, 0.06> }
    box { <-0.95, -0.31, -6.1>, <1.25, 2.4, 0> }
    box { <-DoorW / 2 - 0.005, 0, -0.1>, <DoorW / 2 + 0.005, DoorH + 0.005, 0.2> }
    T_Plaster(rgb <0.55, 0.52, 0.46>)
  }
  // genkan floor: concrete, a step below the wooden floor of the flat
  box { <-0.95, -0.3, -0.95>, <1.25, 0, 0.06> T_Concrete(rgb <0.3, 0.29, 0.27>) }
  box { <-0.95, -0.3, -6>, <1.25, 0.17, -0.95> T_Wood(rgb <0.28, 0.17, 0.09>) }
  box { <-0.95, 0.1, -0.99>, <1.25, 0.175, -0.93> T_Wood(rgb <0.2, 0.12, 0.06>) }
  // shoe cabinet on the left, a pair of shoes on the concrete
  box { <-0.95, 0, -0.9>, <-0.62, 0.9, -0.2> T_Wood(rgb <0.24, 0.16, 0.1>) }
  box { <-0.2, 0, -0.5>, <-0.1, 0.07, -0.22> rotate y * 8 T_Cloth(rgb <0.04, 0.04, 0.045>) }
  box { <-0.06, 0, -0.52>, <0.04, 0.07, -0.24> rotate y * -5 T_Cloth(rgb <0.04, 0.04, 0.045>) }
  // the door frame
  difference {
    box { <-DoorW / 2 - 0.05, -0.01, -0.03>, <DoorW / 2 + 0.05, DoorH + 0.05, 0.05> }
    box { <-DoorW / 2, 0, -0.1>, <DoorW / 2, DoorH, 0.1> }
    T_PaintedSteel(rgb <0.3, 0.29, 0.26>, 0.25)
  }
  Near()
}

// ---------------------------------------------------------------- the walkway outside
union {
  box { <-3, -0.31, 0.05>, <3, 0, 2.2> T_Concrete(rgb <0.36, 0.34, 0.3>) }
  box { <-3, 2.4, 0.05>, <3, 2.5, 2.2> T_Plaster(rgb <0.4, 0.4, 0.38>) }
  // the parapet of the walkway, and the evening beyond it
  box { <-3, 0, 1.6>, <3, 1.1, 1.7> T_Concrete(rgb <0.4, 0.38, 0.34>) }
  box { <-6, -3, 8>, <6, 8, 8.1>
    texture { pigment { gradient y colour_map {
      #if (Dusk) [0 rgb <0.5, 0.12, 0.05>] [0.5 rgb <0.9, 0.35, 0.12>] [1 rgb <0.25, 0.06, 0.05>]
      #else [0 rgb 0.01] [1 rgb 0.02] #end } scale 8 translate y * -3 }
      finish { ambient 0 emission 1 diffuse 0 } } }
  SetOnly()
}

// ---------------------------------------------------------------- the door
#declare ChainLen = 0.226;
#declare KnobD = 0.72;  // chain knob on the leaf, measured from the hinge
#declare ChainY = 1.56;
#declare Anchor = <DoorW / 2 + 0.035, ChainY, -0.045>;

#declare Leaf = union {
  difference {
    box { <0, 0.012, 0>, <DoorW, DoorH - 0.004, 0.045> }
    box { <DoorW / 2 - 0.15, 0.72, -0.1>, <DoorW / 2 + 0.15, 0.765, 0.1> }  // mail slot
    T_PaintedSteel(Paint, 0.18)
  }
  // mail slot: a frame round the hole, and its flap, pushed up when something comes through
  difference {
    box { <DoorW / 2 - 0.17, 0.7, -0.012>, <DoorW / 2 + 0.17, 0.785, 0> }
    box { <DoorW / 2 - 0.15, 0.72, -0.1>, <DoorW / 2 + 0.15, 0.765, 0.1> }
    T_Metal(rgb <0.32, 0.3, 0.26>)
  }
  box { <-0.15, -0.047, -0.006>, <0.15, 0, 0>
    #if (Hand) rotate x * -75 #end
    translate <DoorW / 2, 0.767, -0.012>
    T_Metal(rgb <0.34, 0.32, 0.28>) }
  // peephole
  cylinder { <DoorW / 2, 1.45, -0.012>, <DoorW / 2, 1.45, 0.001>, 0.011 T_Metal(rgb <0.45, 0.38, 0.22>) }
  cylinder { <DoorW / 2, 1.45, -0.013>, <DoorW / 2, 1.45, -0.011>, 0.005
    #if (Dusk | Blocked | Open > 0)
      texture { pigment { rgb 0.02 } finish { F_Metal } }
    #else
      texture { pigment { rgb <1, 0.95, 0.8> } finish { ambient 0 emission 0.9 } }
    #end }
  // knob on its rose
  cylinder { <0.75, 0.95, -0.008>, <0.75, 0.95, 0>, 0.035 T_Metal(rgb <0.5, 0.46, 0.4>) }
  cylinder { <0.75, 0.95, -0.05>, <0.75, 0.95, -0.005>, 0.01 T_Metal(rgb <0.5, 0.46, 0.4>) }
  sphere { <0.75, 0.95, -0.065>, 0.028 scale <1, 1, 0.75> translate z * -0.014 T_Metal(rgb <0.55, 0.5, 0.42>) }
  // thumb-turn on its plate: upright is locked
  cylinder { <0, 0, -0.006>, <0, 0, 0>, 0.022 scale <0.8, 1.5, 1> translate <0.75, 1.12, 0> T_Metal(rgb <0.5, 0.46, 0.4>) }
  box { <-0.006, -0.02, -0.022>, <0.006, 0.02, -0.004>
    rotate z * (90 * Thumb) translate <0.75, 1.12, 0> T_Metal(rgb <0.56, 0.52, 0.44>) }
  // the chain's track on the leaf
  box { <KnobD - 0.09, ChainY - 0.012, -0.01>, <KnobD + 0.02, ChainY + 0.012, 0> T_Metal(rgb <0.48, 0.45, 0.4>) }
  translate x * Hinge
}

// the leaf turns outwards about its hinge
object { Leaf translate x * -Hinge rotate y * -Open translate x * Hinge Near() }

// The leaf turns about its hinge on the left; where its parts end up:
#macro OnLeaf(D, Y, Z)
  (<Hinge + D * cos(radians(Open)) - Z * sin(radians(Open)), Y, D * sin(radians(Open)) + Z * cos(radians(Open))>)
#end
#declare Knob = OnLeaf(KnobD, ChainY, -0.02);

// ---------------------------------------------------------------- the chain
#macro ChainLink(P, Q, Turn)
  torus { 0.008, 0.0018 scale <1.6, 1, 1> rotate x * 90 rotate x * Turn
    rotate y * degrees(atan2(-(Q.z - P.z), Q.x - P.x))
    rotate z * degrees(atan2(Q.y - P.y, vlength(<Q.x - P.x, 0, Q.z - P.z>)))
    translate (P + Q) / 2 }
#end
#declare Links = 14;
#declare ChainObj = union {
  sphere { Anchor, 0.009 }
  box { Anchor - <0.012, 0.02, 0.006>, Anchor + <0.012, 0.02, 0.006> }
  #if (Chain)
    #local Span = vlength(Knob - Anchor);
    #local Sag = max(0, sqrt(max(0, ChainLen * ChainLen - Span * Span)) * 0.5);
    sphere { Knob, 0.008 }
  #end
  #local I = 0;
  #while (I < Links)
    #local T0 = I / Links;
    #local T1 = (I + 1) / Links;
    #if (Chain)
      #local P = Anchor + (Knob - Anchor) * T0 - y * Sag * 4 * T0 * (1 - T0);
      #local Q = Anchor + (Knob - Anchor) * T1 - y * Sag * 4 * T1 * (1 - T1);
    #else
      #local P = Anchor - y * ChainLen * T0 + z * 0.004 * sin(T0 * 6);
      #local Q = Anchor - y * ChainLen * T1 + z * 0.004 * sin(T1 * 6);
    #end
    ChainLink(P, Q, mod(I, 2) * 90)
    #local I = I + 1;
  #end
  T_Metal(rgb <0.5, 0.47, 0.42>)
  Near()
}
#if (Man)
  // the phone low in my hand lights the chain beside me, and little beyond it
  light_group {
    light_source { <0.45, 1.15, -0.5> colour rgb <0.3, 0.33, 0.42> fade_distance 0.25 fade_power 2 }
    object { ChainObj }
    global_lights on
  }
#else
  object { ChainObj }
#end

// ---------------------------------------------------------------- what comes in
#if (Hand)
  // The arm comes in through the slot under its flap, bends up against the door and
  // the hand climbs towards the thumb-turn, the palm flat on the steel.
  #declare Wrist = <0.1, 0.9, -0.018>;
  #declare Lean = -24;
  #macro HandLocal(P) vrotate(P - Wrist, z * -Lean) #end
  object {
    FigureHandArm(0.15, 7, 34, HandLocal(<0.005, 0.748, -0.034>), HandLocal(<0, 0.745, 0.25>), rgb <0.66, 0.68, 0.66>)
    rotate z * Lean translate Wrist
    FigureOnly()
  }
#end

#if (Open > 0)
  // whatever stands outside the gap
  #declare GapX = OnLeaf(DoorW, 0, 0).x;
  #if (Blocked)
    box { <DoorW / 2 - 0.2, 0.2, 0.12>, <DoorW / 2 + 0.25, 2.2, 0.3> texture { pigment { rgb 0.004 } finish { ambient 0 diffuse 0.05 } } }
  #end
  #if (Eye > 0)
    // an eye pressed to the gap, looking in at whoever watches; the head behind it shuts
    // out the walkway lamp, and the light from the room finds only part of the face
    #declare EyeAt = <DoorW / 2 + 0.03, 1.47, 0.19>;
    #declare Fig_Glint = rgb <1.2, 1.2, 1.3>;
    union {
      object { FigureEye(Eye, rgb <0.5, 0.42, 0.37>, rgb <0.2, 0.11, 0.05>, 1)
        rotate z * -8 Reorient_Trans(-z, <-0.25, 1.38, -0.75> - EyeAt) translate EyeAt }
      box { <DoorW / 2 - 0.15, 0.2, 0.24>, <DoorW / 2 + 0.3, 2.2, 0.4> texture { pigment { rgb 0.004 } finish { ambient 0 diffuse 0.05 } } }
      FigureOnly()
    }
    light_source { <-0.9, 1.9, -4.6> colour rgb <1.3, 1.32, 1.55>
      spotlight point_at EyeAt + <-0.01, -0.004, 0> radius 0.05 falloff 0.26 tightness 4 }
  #end
#end

#if (Man)
  // taller than the doorway, his head over on one shoulder to look in under the top of
  // it; the dusk behind him. My phone's screen, held low, is the only light on his face:
  // it finds the wet of one eye and his teeth.
  #declare Fig_Glint = rgb <0.9, 0.95, 1.1>;
  object { FigureManPose(1.97, -12, 24, 1, rgb <0.1, 0.1, 0.11>, rgb <0.55, 0.5, 0.46>, rgb 0.25)
    rotate y * 6 translate <0.22, 0, 0.88> FigureOnly() }
#end
