// The sixth-floor office of a small design firm at night: two islands of grey steel
// desks, every light off but the one ceiling panel over my desk, my monitor still on,
// the blinds down over the city. The desk phone sits by the keyboard.
// Settings (numbers, given with Declare=):
//   View  0 from the aisle by the door, looking back at my lit desk,
//         1 close on the desk phone, from the chair
//   LineLamp 1 the first line key's lamp is lit red
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "shapes.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (LineLamp) #declare LineLamp = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }
#declare R = seed(2207);

// ---------------------------------------------------------------- the room
#declare RoomX0 = -4.2; #declare RoomX1 = 4.2;
#declare RoomZ0 = -2.5; #declare RoomZ1 = 8.6;
#declare Ceil = 2.55;
#declare DeskY = 0.70;
// my desk: the island on the left, its row facing the aisle, the middle desk
#declare MyDesk = <-1.25, 0, 3.9>;
#declare PhoneAt = MyDesk + <0.1, DeskY, -0.43>;
#declare PhoneTurn = -122;   // turned on the desk towards the chair

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<0.5, 1.6, -0.9>, <-0.95, 0.6, 3.9>, 36) #break
  #case (1) PortraitCam(PhoneAt + <0.46, 0.32, 0.28>, PhoneAt + <-0.03, -0.05, -0.04>, 34) #break
#end

// ---------------------------------------------------------------- light
// the one panel left on, over my desk: cool fluorescent white
#declare PanelAt = <MyDesk.x + 0.15, Ceil - 0.02, MyDesk.z>;
// (its louvres cut the light off sideways: the floor a few desks away is dark)
light_source {
  PanelAt - y * 0.05 colour rgb <2.2, 2.25, 2.2>
  spotlight point_at PanelAt - y * 3 radius 14 falloff 36 tightness 6
  area_light x * 0.55, z * 1.1, 3, 5 adaptive 1
  fade_distance 1.2 fade_power 2
}
// my monitor, on: a cold glow onto the keyboard and the desk in front of it
#declare ScreenAt = MyDesk + <-0.12, DeskY + 0.33, -0.05>;
light_source {
  ScreenAt + x * 0.12 colour rgb <0.16, 0.2, 0.27>
  spotlight point_at ScreenAt + <1, -0.35, 0> radius 50 falloff 85 tightness 2
  area_light z * 0.45, y * 0.28, 3, 3 adaptive 1
  fade_distance 0.6 fade_power 2
}
// the city through the blinds: faint, blue, from the window wall
light_source {
  <0.5, 1.9, RoomZ1 + 1.2> colour rgb <0.035, 0.04, 0.065>
  area_light x * 6, y * 1.0, 5, 2 adaptive 1
  fade_distance 3 fade_power 2
}
#if (LineLamp)
  // the line lamp throws a little red onto the keys round it
  // (where the lamp is: the first line key of the phone as it lies, turned on the desk)
  light_source { vrotate(<0.036, 0.075, -0.066>, y * PhoneTurn) + PhoneAt colour rgb <0.5, 0.012, 0.006> fade_distance 0.035 fade_power 2 }
#end
Fill(<0.5, 2.2, -1.5>, rgb <0.0015, 0.0017, 0.0022>)

// ---------------------------------------------------------------- shapes
// A box with rounded edges, Rad metres round.
#macro RBox(A, B, Rad) Round_Box_Union(A, B, Rad) #end

#declare C_DeskTop = rgb <0.36, 0.37, 0.35>;
#declare C_Steel = rgb <0.36, 0.37, 0.36>;
#declare C_Plastic = rgb <0.42, 0.43, 0.42>;
#declare C_Dark = rgb <0.05, 0.05, 0.055>;
#declare T_Plastic = texture { pigment { C_Plastic } normal { bumps 0.04 scale 0.002 } finish { F_Satin } }
#declare T_DarkPlastic = texture { pigment { C_Dark } normal { bumps 0.03 scale 0.002 } finish { ambient 0 diffuse 0.6 specular 0.3 roughness 0.02 } }
#declare T_OffScreen = texture { pigment { rgb 0.012 } finish { ambient 0 diffuse 0.2 specular 0.5 roughness 0.005 reflection 0.05 } }

// ---------------------------------------------------------------- the desk phone
// A grey business phone, its front towards -z: the handset on the left, the dial keys
// in the middle, two columns of line keys with their lamps on the right, a small blank
// display at the back. Units metres.
#macro Phone(LampLit)
  union {
    // the base, its top sloping up to the back
    intersection {
      object { RBox(<-0.11, 0, -0.1>, <0.11, 0.1, 0.1>, 0.012) }
      plane { y, 0 rotate x * -12 translate y * 0.058 }
      texture { T_Plastic }
    }
    // the handset's cradle: a raised ridge down the left side
    object { RBox(<-0.108, 0.03, -0.095>, <-0.045, 0.07, 0.095>, 0.01) rotate x * -12 translate y * 0.006 texture { T_Plastic } }
    // the handset lying in it: a slim bar, the ear cup at the back, the mouthpiece at the front
    union {
      object { RBox(<-0.021, -0.006, -0.085>, <0.021, 0.012, 0.085>, 0.006) }
      object { RBox(<-0.025, -0.02, 0.045>, <0.025, 0.01, 0.105>, 0.008) }
      object { RBox(<-0.025, -0.02, -0.105>, <0.025, 0.01, -0.045>, 0.008) }
      texture { T_Plastic }
      rotate x * -12 translate <-0.077, 0.085, 0>
    }
    // the dial keys, four rows of three, on the slope
    #for (Row, 0, 3)
      #for (Col, 0, 2)
        object { RBox(<-0.009, 0, -0.007>, <0.009, 0.006, 0.007>, 0.003)
          translate <-0.018 + Col * 0.023, 0, -0.055 + Row * 0.021>
          rotate x * -12 translate y * 0.058 texture { T_DarkPlastic } }
      #end
    #end
    // the line keys, two columns of six, each with its lamp to its left
    #for (Col, 0, 1)
      #for (Row, 0, 5)
        object { RBox(<-0.011, 0, -0.005>, <0.011, 0.005, 0.005>, 0.002)
          translate <0.052 + Col * 0.03, 0, -0.066 + Row * 0.015>
          rotate x * -12 translate y * 0.058 texture { T_Plastic } }
        object { RBox(<-0.0045, 0, -0.0025>, <0.0045, 0.003, 0.0025>, 0.001)
          translate <0.036 + Col * 0.03, 0, -0.066 + Row * 0.015>
          rotate x * -12 translate y * 0.058
          #if (LampLit & Col = 0 & Row = 0)
            texture { pigment { rgb <1, 0.035, 0.02> } finish { ambient 0 diffuse 0 emission 2.4 } }
            no_shadow
          #else
            texture { pigment { rgb <0.07, 0.035, 0.03> } finish { ambient 0 diffuse 0.3 specular 0.5 roughness 0.01 } }
          #end
        }
      #end
    #end
    // the speaker's slots, front right
    #for (K, 0, 5)
      box { <0.04 + K * 0.008, -0.001, -0.092>, <0.044 + K * 0.008, 0.0012, -0.078> rotate x * -12 translate y * 0.058
        texture { pigment { rgb 0.03 } finish { ambient 0 diffuse 0.3 } } }
    #end
    // the display: a little grey-green glass, off, nothing on it
    box { <-0.035, 0, 0.045>, <0.09, 0.002, 0.075> rotate x * -12 translate y * 0.058
      texture { pigment { rgb <0.05, 0.06, 0.055> } finish { ambient 0 diffuse 0.2 specular 0.6 roughness 0.004 reflection 0.04 } } }
    // the coiled cord from the handset down the left side to the base
    sphere_sweep {
      linear_spline
      121,
      #for (K, 0, 120)
        #local U = K / 120;
        #local C = <-0.118 - 0.035 * sin(U * pi), 0.006, -0.085 + U * 0.13>;
        C + <0.006 * cos(U * 38 * pi), 0.006 * sin(U * 38 * pi), 0>, 0.0018
      #end
      texture { T_Plastic }
    }
  }
#end

// ---------------------------------------------------------------- furniture
// A grey steel office desk, its user's side at -x (a row facing +x is rotated), the
// top W wide along z. A drawer pedestal on the right of whoever sits at it.
#macro Desk(W)
  union {
    object { RBox(<-0.35, DeskY - 0.028, -W / 2>, <0.35, DeskY, W / 2>, 0.004)
      texture { pigment { C_DeskTop } normal { bumps 0.03 scale 0.003 } finish { F_Satin } } }
    union {
      box { <-0.34, 0, -W / 2 + 0.01>, <0.33, DeskY - 0.03, -W / 2 + 0.03> }
      box { <-0.34, 0, W / 2 - 0.42>, <0.33, DeskY - 0.03, W / 2 - 0.01> }
      box { <0.3, 0.12, -W / 2 + 0.02>, <0.33, DeskY - 0.03, W / 2 - 0.02> }
      T_PaintedSteel(C_Steel, 0.02)
    }
    // the drawers' fronts and their pulls
    #for (K, 0, 2)
      box { <-0.345, 0.06 + K * 0.2, W / 2 - 0.41>, <-0.34, 0.24 + K * 0.2, W / 2 - 0.02> T_PaintedSteel(C_Steel * 1.05, 0.02) }
      box { <-0.352, 0.2 + K * 0.2, W / 2 - 0.3>, <-0.345, 0.212 + K * 0.2, W / 2 - 0.12> T_Metal(rgb 0.35) }
    #end
  }
#end

// An office chair: seat, back, its column and the five-legged foot; it faces +x.
#macro Chair()
  union {
    union {
      object { RBox(<-0.24, 0.43, -0.24>, <0.24, 0.5, 0.24>, 0.03) }
      object { RBox(<-0.26, 0.56, -0.22>, <-0.2, 0.98, 0.22>, 0.03) rotate z * 8 translate <-0.06, 0, 0> }
      T_Cloth(rgb <0.09, 0.1, 0.12>)
    }
    union {
      cylinder { <0, 0.1, 0>, <0, 0.43, 0>, 0.025 }
      box { <-0.24, 0.48, -0.03>, <-0.2, 0.62, 0.03> }
      #for (K, 0, 4)
        cylinder { <0, 0.09, 0>, <0.3, 0.06, 0>, 0.018 rotate y * (K * 72 + 10) }
        sphere { <0.3, 0.03, 0>, 0.028 rotate y * (K * 72 + 10) }
      #end
      texture { T_DarkPlastic }
    }
  }
#end

// A flat monitor on its stand, its screen towards -x; On lights the screen (blank).
#macro Monitor(On)
  union {
    object { RBox(<0, 0.12, -0.27>, <0.035, 0.5, 0.27>, 0.006) texture { T_DarkPlastic } }
    box { <-0.002, 0.135, -0.255>, <0.0, 0.487, 0.255>
      #if (On)
        texture { pigment { gradient y colour_map { [0 rgb <0.42, 0.5, 0.62>] [1 rgb <0.5, 0.58, 0.7>] } scale 0.4 translate y * 0.13 }
          finish { ambient 0 diffuse 0 emission 1.15 } }
        no_shadow
      #else
        texture { T_OffScreen }
      #end
    }
    box { <0.03, 0.0, -0.03>, <0.06, 0.2, 0.03> texture { T_DarkPlastic } }
    box { <-0.06, 0.0, -0.11>, <0.12, 0.012, 0.11> texture { T_DarkPlastic } }
  }
#end

#macro Keyboard()
  union {
    object { RBox(<-0.075, 0, -0.22>, <0.075, 0.02, 0.22>, 0.005) texture { T_DarkPlastic } }
    #for (Row, 0, 4)
      #for (Col, 0, 14)
        box { <-0.06 + Row * 0.027, 0.02, -0.205 + Col * 0.0275>, <-0.04 + Row * 0.027, 0.027, -0.184 + Col * 0.0275>
          texture { pigment { rgb 0.07 } finish { ambient 0 diffuse 0.5 specular 0.2 roughness 0.03 } } }
      #end
    #end
  }
#end

// Clutter on a desk: stacks of paper, files, a tray, a mug; Seed varies them.
#macro Clutter(W, S)
  #local Rs = seed(S);
  union {
    #for (K, 0, 2 + int(rand(Rs) * 3))
      #local Z = -W / 2 + 0.12 + rand(Rs) * (W - 0.5);
      #local X = 0.05 + rand(Rs) * 0.2;
      #local Hh = 0.01 + rand(Rs) * 0.09;
      box { <-0.1, 0, -0.15>, <0.1, Hh, 0.15> rotate y * (rand(Rs) * 30 - 15) translate <X, DeskY, Z>
        T_Paper(rgb <0.62, 0.61, 0.57> * (0.8 + rand(Rs) * 0.2)) }
    #end
    // upright files against the back edge
    #for (K, 0, 3 + int(rand(Rs) * 5))
      #local Hf = 0.22 + rand(Rs) * 0.08;
      box { <0.26, 0, -0.02>, <0.33, Hf, 0.02> rotate x * (rand(Rs) * 6 - 3)
        translate <0, DeskY, -W / 2 + 0.06 + K * 0.045>
        texture { pigment { rgb <0.08 + rand(Rs) * 0.12, 0.09 + rand(Rs) * 0.08, 0.1 + rand(Rs) * 0.12> }
          normal { bumps 0.05 scale 0.01 } finish { F_Satin } } }
    #end
  }
#end

// A row of desks along z at X, their users at the aisle side (Side -1: users at -x).
#macro DeskRow(X, Z0, N, Side, S, LitIndex)
  #for (K, 0, N - 1)
    #local At = <X, 0, Z0 + K * 1.2>;
    #local Lit = (K = LitIndex);
    union {
      Desk(1.18)
      object { Monitor(Lit) translate <0.16, DeskY, 0.05> }
      object { Keyboard() translate <-0.18, DeskY, 0.02> }
      #if (!Lit)
        Clutter(1.18, S + K * 7)
        object { Chair() translate <-0.5, 0, 0.05> }
      #end
      #if (Side > 0) rotate y * 180 #end
      translate At
    }
  #end
#end

// ---------------------------------------------------------------- the floor
// carpet tiles, blue-grey, laid in squares that show
box { <RoomX0, -0.1, RoomZ0>, <RoomX1, 0, RoomZ1>
  texture {
    pigment { checker rgb <0.16, 0.17, 0.19>, rgb <0.15, 0.155, 0.175> scale 0.5 }
    normal { average normal_map { [1 bumps 0.4 scale 0.004] [1 checker 0.05 scale 0.5] } }
    finish { ambient 0 diffuse 0.7 specular 0 }
  }
}
// the walls and the ceiling of tiles in their grid
difference {
  box { <RoomX0 - 0.1, -0.1, RoomZ0 - 0.1>, <RoomX1 + 0.1, Ceil + 0.1, RoomZ1 + 0.1> }
  box { <RoomX0, -0.2, RoomZ0>, <RoomX1, Ceil, RoomZ1> }
  // the windows of the far wall
  #for (K, 0, 3)
    box { <-3.6 + K * 1.85, 0.85, RoomZ1 - 0.05>, <-2.0 + K * 1.85, 2.25, RoomZ1 + 0.2> }
  #end
  T_Plaster(rgb <0.52, 0.52, 0.5>)
}
#for (I, 0, 13)
  box { <RoomX0 + I * 0.6, Ceil - 0.012, RoomZ0>, <RoomX0 + I * 0.6 + 0.02, Ceil, RoomZ1> T_Metal(rgb 0.5) }
#end
#for (J, 0, 18)
  box { <RoomX0, Ceil - 0.012, RoomZ0 + J * 0.6>, <RoomX1, Ceil, RoomZ0 + J * 0.6 + 0.02> T_Metal(rgb 0.5) }
#end
// the ceiling panels: all off but mine
#for (I, 0, 2)
  #for (J, 0, 3)
    #local At = <PanelAt.x + (I - 1) * 2.9, Ceil - 0.01, PanelAt.z + (J - 1) * 2.4>;
    box { At - <0.28, 0.01, 0.58>, At + <0.28, 0.001, 0.58>
      #if (I = 1 & J = 1)
        texture { pigment { rgb <0.95, 1, 0.98> } finish { ambient 0 diffuse 0 emission 2.2 } } no_shadow
      #else
        texture { pigment { rgb 0.5 } normal { gradient x 0.3 scale 0.02 } finish { ambient 0 diffuse 0.6 specular 0.3 roughness 0.02 } }
      #end
    }
  #end
#end
// the window wall: blinds down, their slats letting the city through in lines
#for (K, 0, 3)
  #local X0 = -3.6 + K * 1.85;
  #for (S, 0, 55)
    box { <0, -0.0025, -0.0095>, <1.6, 0.0025, 0.0095> rotate x * 35 translate <X0, 0.87 + S * 0.025, RoomZ1 - 0.09>
      texture { pigment { rgb <0.55, 0.56, 0.55> } finish { ambient 0 diffuse 0.6 specular 0.1 } } }
  #end
#end
// the night outside: dark blue, lights of buildings in points and rows
plane { -z, -(RoomZ1 + 3)
  texture {
    // the windows of the buildings across the street, a few still lit
    pigment { cells scale <0.22, 0.12, 1>
      colour_map { [0 rgb <0.015, 0.02, 0.04>] [0.9 rgb <0.02, 0.025, 0.05>] [0.9 rgb <0.45, 0.4, 0.3>] [0.95 rgb <0.3, 0.36, 0.5>] [0.95 rgb <0.02, 0.025, 0.05>] } }
    finish { ambient 0 diffuse 0 emission 0.6 }
  }
}

// ---------------------------------------------------------------- the desks
// the left island: two rows back to back; mine is the middle desk of the row facing the aisle
DeskRow(MyDesk.x, MyDesk.z - 1.2, 4, 1, 11, 1)
DeskRow(MyDesk.x - 0.71, MyDesk.z - 1.2, 4, -1, 41, -1)
// the right island across the aisle
DeskRow(1.45, 1.5, 5, -1, 71, -1)
DeskRow(2.16, 1.5, 5, 1, 101, -1)

// on my desk: the phone by the keyboard, papers, a mug; the chair pushed back, turned
object { Phone(LineLamp) rotate y * PhoneTurn translate PhoneAt }
box { <-0.11, 0, -0.15>, <0.11, 0.004, 0.15> rotate y * 12 translate MyDesk + <-0.05, DeskY, 0.38> T_Paper(rgb <0.75, 0.74, 0.7>) }
box { <-0.11, 0, -0.15>, <0.11, 0.002, 0.15> rotate y * -7 translate MyDesk + <-0.02, DeskY + 0.004, 0.33> T_Paper(rgb <0.72, 0.72, 0.69>) }
difference {
  cylinder { <0, 0, 0>, <0, 0.095, 0>, 0.04 }
  cylinder { <0, 0.008, 0>, <0, 0.1, 0>, 0.035 }
  translate MyDesk + <0.05, DeskY, -0.22>
  texture { pigment { rgb <0.6, 0.58, 0.52> } finish { ambient 0 diffuse 0.6 specular 0.4 roughness 0.01 } }
}
cylinder { <0, 0.07, 0>, <0, 0.071, 0>, 0.035 translate MyDesk + <0.05, DeskY, -0.22> texture { pigment { rgb <0.06, 0.03, 0.01> } finish { ambient 0 diffuse 0.4 specular 0.6 roughness 0.005 } } }
object { Chair() rotate y * 212 translate MyDesk + <0.9, 0, 0.2> }

// a grey filing cabinet and a shelf of binders along the left wall
#for (K, 0, 3)
  union {
    box { <RoomX0 + 0.02, 0, 0.6 + K * 0.92>, <RoomX0 + 0.47, 1.1, 1.5 + K * 0.92> T_PaintedSteel(C_Steel, 0.03) }
    #for (D, 0, 3)
      box { <RoomX0 + 0.47, 0.05 + D * 0.26, 0.63 + K * 0.92>, <RoomX0 + 0.48, 0.28 + D * 0.26, 1.47 + K * 0.92> T_PaintedSteel(C_Steel * 1.06, 0.03) }
    #end
  }
  #for (B, 0, 16)
    box { <RoomX0 + 0.06, 1.1, 0.64 + K * 0.92 + B * 0.05>, <RoomX0 + 0.34, 1.1 + 0.28 + mod(B * 7, 5) * 0.006, 0.68 + K * 0.92 + B * 0.05>
      texture { pigment { rgb <0.12 + mod(B * 3, 4) * 0.06, 0.14, 0.2 + mod(B, 3) * 0.05> } finish { F_Satin } } }
  #end
#end
