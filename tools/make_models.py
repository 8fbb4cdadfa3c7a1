#!/usr/bin/env python3
"""Writes the placeholder models of the data set as glTF 2.0 ".model" files (JSON text with the
buffer embedded): Models/Box.model, Models/Ground.model, Models/Tree.model, the player's and the pedestrians' models
(Models/Characters/Player/Player.model, Models/Pedestrian/<name>/model.model, each with its appearance ".xml" and
its ".vTransition" table), the passengers (Models/Passengers/<name>/model.model, the same three files), the items they carry (Models/Items/), the sunglasses (Models/Sunglasses/) and the lamp's
spot picture Textures/spot_001.png, the traffic
lights' lamps, Models/TrafficLights/<colour>.model and their Unlit.model lens, and the sample vehicles' bodies and wheels,
Models/Vehicles/<type>/<type>.model, the passenger vehicles' floors Models/Vehicles/<type>/floor.model,
Models/Vehicles/Wheels/<wheel>.model and their doors,
Models/Vehicles/Doors/Door<height>.model, whose leaves swing open in the animation "open".
Shapes are given here in the game's frame (z up, x forward, y left, world units) and written in
glTF's (y up, front towards +z, metres), as docs/formats.md describes. Every run writes the same
bytes; with --check nothing is written and the exit code is 1 when a file on disk differs."""
import base64
import json
import math
import os
import struct
import sys

from generated_files import write_or_check
from make_window_assets import png_rgba
from sample_vehicles import (BODIES, DOOR_OPEN_SECONDS, DOOR_THICKNESS, DOOR_VEHICLES, DOOR_WIDTH, FLOOR_VEHICLES,
                             FRONT_DOOR_BUSES, FRONT_DOOR_SETBACK, MATRIX_BUSES, MATRIX_DISPLAYS, ROAD_VEHICLES,
                             SCREEN_DEVICES, SCREEN_SURFACE, WHEELS, body_model, door_height, door_model, floor_model,
                             floor_size, wheel_model)

UNITS_PER_METRE = 100.0
FLOAT, UNSIGNED_SHORT = 5126, 5123
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
WHITE = (1.0, 1.0, 1.0, 1.0)
GROUND_COLOUR = (0.42, 0.5, 0.36, 1.0)
BODY_COLOUR = (0.2, 0.3, 0.6, 1.0)
HEAD_COLOUR = (0.9, 0.75, 0.6, 1.0)
# The traffic lights' lamps, one model a colour: dark glass lit by a light of its own, so that a
# lamp that is on shows its colour by day and by night. A lamp that is off is hidden, and the
# unlit lens inside it shows.
LAMP_GLASS = (0.05, 0.05, 0.05, 1.0)
LAMP_LIGHTS = {
    "Red": (1.0, 0.08, 0.05),
    "Yellow": (1.0, 0.8, 0.1),
    "Green": (0.1, 0.9, 0.2),
    "Walk": (0.2, 1.0, 0.45),
}
UNLIT_LENS_COLOUR = (0.06, 0.06, 0.07, 1.0)
GROUND_SIZE = 10000
GROUND_TEXTURE_REPEAT = 1000  # units a texture covers before it repeats
BOX_SIZE = 100
HEAD_SIZE = (22, 20, 35)
HEAD_HEIGHT = 145  # the head's base above the body's
PAINT_COLOUR = (0.85, 0.75, 0.2, 1.0)
GLASS_COLOUR = (0.3, 0.4, 0.45, 0.5)
TYRE_COLOUR = (0.1, 0.1, 0.1, 1.0)
# The vehicle base makes its rain and film windows from surfaces of these names.
GLASS_SURFACES = ["glass", "wiperglass", "glass_inside", "glass_inside_front"]
GLASS_THICKNESS = 2
# Not drawn: the shape of the vehicle's physics body.
COLLISION_NODE = "collision"

# A face of a box: outward normal and two edges u, v with u x v = normal, so that the corners
# in (u, v) order run counter-clockwise seen from outside.
BOX_FACES = [
    ((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, -1, 0), (0, 0, 1)),
    ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
]
CORNERS = [(-1, -1), (1, -1), (1, 1), (-1, 1)]


def to_gltf_axes(v):
    """The game's (x forward, y left, z up) as glTF's (x left, y up, z front)."""
    return (v[1], v[2], v[0])


def to_gltf_point(v):
    return tuple(c / UNITS_PER_METRE for c in to_gltf_axes(v))


class Geometry:
    """Vertices in the game's frame, with triangles as index triples."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []

    def add_quad(self, centre, normal, u, v, half_u, half_v, uv_scale=(1, 1)):
        first = len(self.positions)
        for cu, cv in CORNERS:
            self.positions.append(tuple(centre[i] + u[i] * cu * half_u + v[i] * cv * half_v for i in range(3)))
            self.normals.append(normal)
            self.uvs.append(((cu + 1) / 2 * uv_scale[0], (1 - cv) / 2 * uv_scale[1]))
        self.indices += [first + c for c in (0, 1, 2, 0, 2, 3)]


def box(size, faces=BOX_FACES):
    """A box of the given (x, y, z) size standing on z = 0, centred on the z axis (only the faces
    given)."""
    geometry = Geometry()
    half = [s / 2 for s in size]
    for normal, u, v in faces:
        centre = tuple(normal[i] * half[i] + (half[2] if i == 2 else 0) for i in range(3))
        half_u = sum(abs(u[i]) * half[i] for i in range(3))
        half_v = sum(abs(v[i]) * half[i] for i in range(3))
        geometry.add_quad(centre, normal, u, v, half_u, half_v)
    return geometry


def square(size, repeat):
    geometry = Geometry()
    geometry.add_quad((0, 0, 0), (0, 0, 1), (1, 0, 0), (0, 1, 0), size / 2, size / 2, (size / repeat,) * 2)
    return geometry


def float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Buffer:
    """One binary buffer with a view and an accessor per vertex array."""

    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, rows, component, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        width = len(rows[0])
        fmt = "<" + ("f" if component == FLOAT else "H") * width
        offset = len(self.data)
        for row in rows:
            self.data += struct.pack(fmt, *row)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        stored = [[float32(c) if component == FLOAT else c for c in row] for row in rows]
        self.accessors.append({
            "bufferView": len(self.views) - 1,
            "componentType": component,
            "count": len(rows),
            "type": "SCALAR" if width == 1 else f"VEC{width}",
            "min": [min(row[i] for row in stored) for i in range(width)],
            "max": [max(row[i] for row in stored) for i in range(width)],
        })
        return len(self.accessors) - 1

    def add_geometry(self, geometry):
        return {
            "POSITION": self.add([to_gltf_point(p) for p in geometry.positions], FLOAT, ARRAY_BUFFER),
            "NORMAL": self.add([to_gltf_axes(n) for n in geometry.normals], FLOAT, ARRAY_BUFFER),
            "TEXCOORD_0": self.add(geometry.uvs, FLOAT, ARRAY_BUFFER),
        }, self.add([(i,) for i in geometry.indices], UNSIGNED_SHORT, ELEMENT_ARRAY_BUFFER)


def material(surface):
    """surface: (name, rgba), (name, rgba, extras) or (name, rgba, extras, emissive rgb)."""
    name, colour = surface[:2]
    written = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour)}}
    if len(surface) > 2 and surface[2]:
        written["extras"] = surface[2]
    if len(surface) > 3:
        written["emissiveFactor"] = list(surface[3])
    return written


def rotation_about_z(degrees):
    """A turn about the game's up axis as a glTF quaternion (x, y, z, w): glTF's y is up."""
    half = math.radians(degrees) / 2
    return (0.0, math.sin(half), 0.0, math.cos(half))


def animation(buffer, name, channels):
    """channels: [(node index, "rotation", times, values)], values as glTF writes them."""
    samplers, targets = [], []
    for node, path, times, values in channels:
        samplers.append({"input": buffer.add([(t,) for t in times], FLOAT),
                         "output": buffer.add(values, FLOAT), "interpolation": "LINEAR"})
        targets.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
    return {"name": name, "samplers": samplers, "channels": targets}


def model(surfaces, nodes, animations=()):
    """surfaces: [(name, rgba)] or [(name, rgba, extras)]; nodes: [(name, geometry, surface index, translation, children)]
    with translations in the game's frame and children as node indices; animations: [(name, channels)]."""
    buffer = Buffer()
    meshes, gltf_nodes = [], []
    for name, geometry, surface, translation, children in nodes:
        attributes, indices = buffer.add_geometry(geometry)
        meshes.append({"name": name, "primitives": [{"attributes": attributes, "indices": indices,
                                                      "material": surface}]})
        node = {"name": name, "mesh": len(meshes) - 1}
        if any(translation):
            node["translation"] = list(to_gltf_point(translation))
        if children:
            node["children"] = children
        gltf_nodes.append(node)
    children = {c for node in nodes for c in node[4]}
    gltf_animations = [animation(buffer, name, channels) for name, channels in animations]
    data = bytes(buffer.data)
    document = {
        "asset": {"version": "2.0", "generator": "Solvara tools/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [i for i in range(len(nodes)) if i not in children]}],
        "nodes": gltf_nodes,
        "meshes": meshes,
        "materials": [material(surface) for surface in surfaces],
        **({"animations": gltf_animations} if gltf_animations else {}),
        "accessors": buffer.accessors,
        "bufferViews": buffer.views,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
    }
    return json.dumps(document, indent=1) + "\n"


MODELS = {
    "Models/Box.model": lambda: model([("default", WHITE)], [("box", box((BOX_SIZE,) * 3), 0, (0, 0, 0), [])]),
    "Models/Ground.model": lambda: model([("ground", GROUND_COLOUR)], [
        ("ground", square(GROUND_SIZE, GROUND_TEXTURE_REPEAT), 0, (0, 0, 0), [])]),
}
for _name, _light in LAMP_LIGHTS.items():
    MODELS[f"Models/TrafficLights/{_name}.model"] = (
        lambda light=_light: model([("lamp", LAMP_GLASS, None, light)],
                                   [("lamp", box((BOX_SIZE,) * 3), 0, (0, 0, 0), [])]))
MODELS["Models/TrafficLights/Unlit.model"] = lambda: model(
    [("lens", UNLIT_LENS_COLOUR)], [("lens", box((BOX_SIZE,) * 3), 0, (0, 0, 0), [])])


# A tree: a trunk and a crown that sway in the wind with the shader effect the weather's vegetation
# component looks for, its calm wind in world units of lean per metre of height; only the trunk
# is in the way of bodies.
TRUNK_SIZE = (30, 30, 250)
CROWN_SIZE = (220, 220, 260)
CROWN_BASE = 200
TRUNK_COLOUR = (0.4, 0.27, 0.15, 1.0)
CROWN_COLOUR = (0.2, 0.45, 0.15, 1.0)
WIND_PASS = {"effect": "DeferredVegetationEntity_Wind", "parameters": {"WindStrength": "3, 0, 0, 0"}}


def tree():
    return model([("trunk", TRUNK_COLOUR, WIND_PASS), ("crown", CROWN_COLOUR, WIND_PASS)], [
        ("trunk", box(TRUNK_SIZE), 0, (0, 0, 0), []),
        ("crown", box(CROWN_SIZE), 1, (0, 0, CROWN_BASE), []),
        (COLLISION_NODE, box(TRUNK_SIZE), 0, (0, 0, 0), []),
    ])


MODELS["Models/Tree.model"] = tree


# The marker over a stop of a running schedule: a square a unit wide and high, which the sprite
# markers scale to their size and flatten to face the camera; it glows so that it shows at night.
MARKER_COLOUR = (0.1, 0.55, 0.2, 1.0)
MARKER_GLOW = (0.1, 0.6, 0.25)


def bus_stop_marker():
    return model([("marker", MARKER_COLOUR, None, MARKER_GLOW)], [("marker", box((1, 1, 1)), 0, (0, 0, 0), [])])


MODELS["Models/Common/busStopMarker.model"] = bus_stop_marker


RIGHT_FACE = BOX_FACES[3]


def box_with_doorway(size, door_x, door_height):
    """box(size) with a doorway DOOR_WIDTH wide and door_height high up from its base in its right
    side (-y), its middle door_x along x."""
    length, width, height = size
    geometry = box(size, [face for face in BOX_FACES if face != RIGHT_FACE])
    half_door = DOOR_WIDTH / 2
    # Before the doorway, behind it, and above it.
    pieces = [(door_x + half_door, length / 2, 0, height), (-length / 2, door_x - half_door, 0, height),
              (door_x - half_door, door_x + half_door, door_height, height)]
    normal, u, v = RIGHT_FACE
    for x0, x1, z0, z1 in pieces:
        geometry.add_quad(((x0 + x1) / 2, -width / 2, (z0 + z1) / 2), normal, u, v, (z1 - z0) / 2, (x1 - x0) / 2)
    return geometry


# The destination displays glow by themselves: their effect lights the text painted on them.
MATRIX_COLOUR = (0.05, 0.05, 0.05, 1.0)
MATRIX_PASS = {"effect": "DeferredGlow_Qorvell"}
MATRIX_GAP = 6  # between a display and the body's roof edge


def matrix_displays(length, width, height, clearance, first_surface):
    """The destination displays' surfaces and nodes, thin boxes on the body: (surfaces, nodes)."""
    front, t, top = length / 2, GLASS_THICKNESS, clearance + height - MATRIX_GAP
    front_w, front_h = MATRIX_DISPLAYS["matrix_front"]
    side_w, side_h = MATRIX_DISPLAYS["matrix_side"]
    back_w, back_h = MATRIX_DISPLAYS["matrix_back"]
    side_x = front - FRONT_DOOR_SETBACK - DOOR_WIDTH / 2 - MATRIX_GAP - side_w / 2
    shapes = {
        "matrix_front": (box((t, front_w, front_h)), (front + t / 2, 0, top - front_h)),
        "matrix_side": (box((side_w, t, side_h)), (side_x, -width / 2 - 3 * t / 2, top - side_h)),
        "matrix_back": (box((t, back_w, back_h)), (-front - t / 2, 0, top - back_h)),
    }
    surfaces = [(name, MATRIX_COLOUR, MATRIX_PASS) for name in shapes]
    nodes = [(name, shape, first_surface + i, at, []) for i, (name, (shape, at)) in enumerate(shapes.items())]
    return surfaces, nodes


def vehicle_body(length, width, height, clearance, collision, front_door=None, displays=False):
    """The body, its side windows (outside "glass", inside "glass_inside") and its windscreen
    ("wiperglass" outside, "glass_inside_front" inside), each a box of its own; a road vehicle's
    also its "collision" node, the body's box above the wheels, that its physics body is made of.
    A bus's collision node leaves its front doorway open, front_door (x, height) giving its middle
    along x and its height: characters walk in there when the door's own box gives way. A bus
    with displays carries its destination displays, each its own surface."""
    band = height * 0.3
    sill = clearance + height * 0.45
    front = length / 2
    t = GLASS_THICKNESS
    surfaces = [("paint", PAINT_COLOUR)] + [(name, GLASS_COLOUR) for name in GLASS_SURFACES]
    nodes = [
        ("body", box((length, width, height)), 0, (0, 0, clearance), []),
        ("windows", box((length * 0.8, width + 2 * t, band)), 1, (-length * 0.05, 0, sill), []),
        ("windscreen", box((t, width * 0.9, band * 1.3)), 2, (front + t / 2, 0, sill), []),
        ("windows_inside", box((length * 0.8, width - 2 * t, band)), 3, (-length * 0.05, 0, sill), []),
        ("windscreen_inside", box((t, width * 0.86, band * 1.3)), 4, (front - 3 * t / 2, 0, sill), []),
    ]
    if displays:
        display_surfaces, display_nodes = matrix_displays(length, width, height, clearance, len(surfaces))
        surfaces += display_surfaces
        nodes += display_nodes
    if collision:
        size = (length, width, height)
        shape = box_with_doorway(size, *front_door) if front_door else box(size)
        nodes.append((COLLISION_NODE, shape, 0, (0, 0, clearance), []))
    return model(surfaces, nodes)


def wheel(radius, width):
    """A square wheel (or a rail axle) with its origin at the hub."""
    return model([("tyre", TYRE_COLOUR)], [("wheel", box((2 * radius, width, 2 * radius)), 0, (0, 0, -radius), [])])


def front_doorway(name):
    """Where a bus's collision node leaves its front door open: (middle along x, height); else None."""
    if name not in FRONT_DOOR_BUSES:
        return None
    return BODIES[name][0] / 2 - FRONT_DOOR_SETBACK, door_height(name)


for _name, (_length, _width, _height, _clearance, _wheel, _axle) in BODIES.items():
    MODELS[body_model(_name)] = lambda size=(_length, _width, _height, _clearance), road=_name in ROAD_VEHICLES, \
        doorway=front_doorway(_name), displays=_name in MATRIX_BUSES: vehicle_body(*size, road, doorway, displays)
for _name, _size in WHEELS.items():
    MODELS[wheel_model(_name)] = lambda size=_size: wheel(*size)


# The driver display and the IBIS device: their "screen" shows the pictures the device paints.
for _path, _size in SCREEN_DEVICES.items():
    MODELS[_path] = lambda size=_size: model([(SCREEN_SURFACE, MATRIX_COLOUR)], [
        (SCREEN_SURFACE, box(size), 0, (0, 0, 0), [])])


DOOR_COLOUR = (0.75, 0.75, 0.72, 1.0)


def moved(geometry, offset):
    for i, p in enumerate(geometry.positions):
        geometry.positions[i] = tuple(p[k] + offset[k] for k in range(3))
    return geometry


def door(height):
    """A door opening on the vehicle's right side (-y), its origin at the middle of the sill: two
    leaves hinged at the opening's front and back edges that swing a quarter turn outwards in
    "open", closed at its start and open at its end."""
    half = DOOR_WIDTH / 2
    leaf = (half, DOOR_THICKNESS, height)
    nodes = [
        ("leafFront", moved(box(leaf), (-half / 2, 0, 0)), 0, (half, 0, 0), []),
        ("leafBack", moved(box(leaf), (half / 2, 0, 0)), 0, (-half, 0, 0), []),
    ]
    times = [0.0, DOOR_OPEN_SECONDS]
    swing = [(0, "rotation", times, [rotation_about_z(0), rotation_about_z(90)]),
             (1, "rotation", times, [rotation_about_z(0), rotation_about_z(-90)])]
    return model([("door", DOOR_COLOUR)], nodes, [("open", swing)])


for _name in DOOR_VEHICLES:
    MODELS[door_model(_name)] = lambda height=door_height(_name): door(height)



# The characters: a box body and head on a root node "Bip01" whose movement in the ground plane
# is the walk (root motion), with the bones the game hangs items and the camera on, and a
# "collision" box the capsule is sized from (0.4 of its height between the end spheres' centres,
# 0.2 of its depth as radius). Paces are a person's: 1.4 m/s walking, 0.8 m/s backwards, 4 m/s
# running.
CHARACTER_ROOT = "Bip01"
HEAD_BONE = "Bip01 Head"
LEFT_HAND_BONE = "Bip01 L Hand"
RIGHT_HAND_BONE = "Bip01 R Hand"
CHARACTER_BODY = (30, 45, 140)
CHARACTER_HAND = (8, 6, 10)
CHARACTER_COLLISION = (50, 50, 180)
HAND_AT = (0, 28, 75)  # the left hand's place at rest; the right one's mirrors it
HAND_SWING = 15  # how far a hand swings forward and back in a stride
HAND_RAISE = (20, 0, 60)  # a hand brought up to the face (drinking, showing, taking)
SIT_DROP = 45

# Each sequence: seconds, the root's travel over them (x forward, y left) and what the hands do.
STILL, SWING, RAISE = "still", "swing", "raise"
PLAYER_SEQUENCES = {
    "Idle": (2.0, (0, 0), STILL), "Idle_Drink": (2.0, (0, 0), RAISE), "Idle_Lamp": (2.0, (0, 0), STILL),
    "Pickup": (1.5, (0, 0), RAISE), "Take": (1.2, (0, 0), RAISE), "Talk": (2.0, (0, 0), STILL),
    "Listen": (2.0, (0, 0), STILL), "Walk": (1.0, (140, 0), SWING), "Walk_Backwards": (1.25, (-100, 0), SWING),
    "Walk_Lamp": (1.0, (140, 0), SWING), "Walk_Lamp_Backwards": (1.25, (-100, 0), SWING),
    "Run_Busdriver": (0.7, (280, 0), SWING), "Run_Lamp_Busdriver": (0.7, (280, 0), SWING),
}
PEDESTRIAN_SEQUENCES = {
    "Idle": (2.0, (0, 0), STILL), "Idle_Bag": (2.0, (0, 0), STILL), "Idle_Drink": (2.0, (0, 0), RAISE),
    "Idle_Umbrella": (2.0, (0, 0), STILL), "Walk": (1.0, (130, 0), SWING), "Walk_Cup": (1.0, (130, 0), SWING),
    "Walk_Bag": (1.0, (130, 0), SWING), "Walk_Umbrella": (1.0, (130, 0), SWING), "Run": (0.75, (300, 0), SWING),
    "Run_Cup": (0.75, (300, 0), SWING), "Run_Bag": (0.75, (300, 0), SWING), "Run_Umbrella": (0.75, (300, 0), SWING),
    "Run_Bwd": (1.0, (-200, 0), SWING), "Step_Left": (1.0, (0, 60), STILL), "Step_Right": (1.0, (0, -60), STILL),
    "Pay": (2.0, (0, 0), RAISE), "Card": (1.5, (0, 0), RAISE), "Talk": (2.0, (0, 0), STILL), "sit": (2.0, (0, 0), STILL),
}
# Two pedestrians: one left-handed (its folder ends in "L") with every sequence and item, one
# that cannot run, step aside, sit or show a card, and carries no umbrella.
PEDESTRIANS = {
    "AnnaL": ({"HasUmbrella": "true", "HasCup": "true", "HasBag": "true", "sex": "female"}, (0.75, 0.2, 0.25, 1.0),
              set()),
    "Max": ({"HasCup": "true", "HasBag": "true", "sex": "male"}, (0.25, 0.45, 0.3, 1.0),
            {"Run", "Run_Cup", "Run_Bag", "Run_Umbrella", "Run_Bwd", "Step_Left", "Step_Right", "sit", "Card",
             "Idle_Umbrella", "Walk_Umbrella"}),
}
CHARACTER_BLEND_SECONDS = 0.25
ONE_SHOT_BLEND_SECONDS = 0.15


def character_node_gltf(buffer, meshes, name, geometry, surface, translation, children):
    node = {"name": name}
    if geometry:
        attributes, indices = buffer.add_geometry(geometry)
        meshes.append({"name": name, "primitives": [{"attributes": attributes, "indices": indices,
                                                      "material": surface}]})
        node["mesh"] = len(meshes) - 1
    if any(translation):
        node["translation"] = list(to_gltf_point(translation))
    if children:
        node["children"] = children
    return node


def hand_keys(at, kind, seconds, side):
    """The times and glTF translations of a hand through a sequence."""
    if kind == SWING:
        reach = (HAND_SWING * side, 0, 0)
        keys = [tuple(at[i] + sign * reach[i] for i in range(3)) for sign in (1, -1, 1)]
        return [0.0, seconds / 2, seconds], keys
    if kind == RAISE and side == -1:
        up = tuple(at[i] + HAND_RAISE[i] for i in range(3))
        return [0.0, seconds / 2, seconds], [at, up, at]
    return [0.0, seconds], [at, at]


def character_sequence(name, seconds, travel, hands, hand_nodes):
    """The root's travel (and a sitter's drop) and the hands' movement, as glTF channels."""
    drop = -SIT_DROP if name == "sit" else 0
    root = [(0, 0, drop), (travel[0], travel[1], drop)]
    channels = [(0, "translation", [0.0, seconds], [to_gltf_point(p) for p in root])]
    for node, at, side in hand_nodes:
        times, keys = hand_keys(at, hands, seconds, side)
        channels.append((node, "translation", times, [to_gltf_point(p) for p in keys]))
    return name, channels


def character(colour, sequences):
    """A character model: node 0 the root, its children the body, the head and the hands."""
    left = HAND_AT
    right = (HAND_AT[0], -HAND_AT[1], HAND_AT[2])
    nodes = [
        (CHARACTER_ROOT, None, 0, (0, 0, 0), [1, 2, 3, 4]),
        ("body", box(CHARACTER_BODY), 0, (0, 0, 0), []),
        (HEAD_BONE, box(HEAD_SIZE), 1, (0, 0, HEAD_HEIGHT), []),
        (LEFT_HAND_BONE, moved(box(CHARACTER_HAND), (0, 0, -CHARACTER_HAND[2])), 1, left, []),
        (RIGHT_HAND_BONE, moved(box(CHARACTER_HAND), (0, 0, -CHARACTER_HAND[2])), 1, right, []),
        (COLLISION_NODE, box(CHARACTER_COLLISION), 0, (0, 0, 0), []),
    ]
    hand_nodes = [(3, left, 1), (4, right, -1)]
    buffer = Buffer()
    meshes = []
    gltf_nodes = [character_node_gltf(buffer, meshes, *node) for node in nodes]
    animations = [animation(buffer, *character_sequence(name, *motion, hand_nodes)) for name, motion in sequences.items()]
    data = bytes(buffer.data)
    document = {
        "asset": {"version": "2.0", "generator": "Solvara tools/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, len(nodes) - 1]}],
        "nodes": gltf_nodes,
        "meshes": meshes,
        "materials": [material(("body", colour)), material(("skin", HEAD_COLOUR))],
        "animations": animations,
        "accessors": buffer.accessors,
        "bufferViews": buffer.views,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
    }
    return json.dumps(document, indent=1) + "\n"


def appearance(values):
    """The appearance file beside a character's model: one "string" element whose attributes are the keys."""
    attributes = " ".join(f'{key}="{value}"' for key, value in values.items())
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!-- Written by tools/make_models.py. -->\n'
            f"<appearance>\n  <string {attributes} />\n</appearance>\n")


def transitions(sequences):
    """The blends between a character's sequences: quick into and out of the one-shots."""
    one_shots = [name for name in ("Pay", "Card", "Pickup", "Take", "Idle_Drink") if name in sequences]
    pairs = "".join(f'  <transition to="{name}" blendTime="{ONE_SHOT_BLEND_SECONDS}" />\n'
                    f'  <transition from="{name}" blendTime="{ONE_SHOT_BLEND_SECONDS}" />\n' for name in one_shots)
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!-- Written by tools/make_models.py. -->\n'
            f'<transitions blendTime="{CHARACTER_BLEND_SECONDS}">\n{pairs}</transitions>\n')


def add_characters():
    player = "Models/Characters/Player/Player"
    MODELS[player + ".model"] = lambda: character(BODY_COLOUR, PLAYER_SEQUENCES)
    MODELS[player + ".xml"] = lambda: appearance({"sex": "male"})
    MODELS[player + ".vTransition"] = lambda: transitions(PLAYER_SEQUENCES)
    for name, (values, colour, lacking) in PEDESTRIANS.items():
        sequences = {k: v for k, v in PEDESTRIAN_SEQUENCES.items() if k not in lacking}
        path = f"Models/Pedestrian/{name}/model"
        MODELS[path + ".model"] = lambda colour=colour, sequences=sequences: character(colour, sequences)
        MODELS[path + ".xml"] = lambda values=values: appearance(values)
        MODELS[path + ".vTransition"] = lambda sequences=sequences: transitions(sequences)


add_characters()


# The passengers, Models/Passengers/<name>/model.model with the pedestrians' sequences: one of each fare
# class their appearance's "type" names (an adult has none).
PASSENGERS = {
    "Paul": ({"sex": "male"}, (0.3, 0.3, 0.55, 1.0)),
    "Lena": ({"sex": "female", "type": "youth"}, (0.85, 0.55, 0.1, 1.0)),
    "Greta": ({"sex": "female", "type": "senior"}, (0.5, 0.35, 0.5, 1.0)),
    "Otto": ({"sex": "male", "type": "disabled"}, (0.2, 0.5, 0.5, 1.0)),
    "Mia": ({"sex": "female", "type": "med"}, (0.6, 0.15, 0.15, 1.0)),
}


def add_passengers():
    for name, (values, colour) in PASSENGERS.items():
        path = f"Models/Passengers/{name}/model"
        MODELS[path + ".model"] = lambda colour=colour: character(colour, PEDESTRIAN_SEQUENCES)
        MODELS[path + ".xml"] = lambda values=values: appearance(values)
        MODELS[path + ".vTransition"] = lambda: transitions(PEDESTRIAN_SEQUENCES)


add_passengers()


def floor(name):
    """A passenger vehicle's floor: a box whose collision box is the floor, its top at the origin."""
    size = floor_size(name)
    return model([("floor", WHITE)], [("floor", moved(box(size), (0, 0, -size[2])), 0, (0, 0, 0), [])])


for _name in FLOOR_VEHICLES:
    MODELS[floor_model(_name)] = lambda name=_name: floor(name)


# What characters carry and wear, each with its origin where the hand or the head holds it: the
# bag and the cup hang from the hand, the umbrella and the lamp stand in it.
ITEM_COLOURS = {"Bag": (0.35, 0.22, 0.12, 1.0), "Cup": (0.95, 0.95, 0.9, 1.0), "Umbrella": (0.1, 0.1, 0.3, 1.0),
                "lamp": (0.3, 0.3, 0.3, 1.0)}
LAMP_LENS = (1.0, 0.95, 0.8)
SUNGLASS_COLOURS = {"Classic": (0.05, 0.05, 0.05, 1.0), "Aviator": (0.55, 0.45, 0.2, 1.0),
                    "Sport": (0.8, 0.2, 0.1, 1.0)}
SUNGLASS_SIZE = (4, 16, 4)
SPOT_SIZE = 64


def item(name):
    colour = ITEM_COLOURS[name]
    parts = {
        "Bag": [("bag", moved(box((30, 12, 30)), (0, 0, -35)))],
        "Cup": [("cup", moved(box((8, 8, 12)), (0, 0, -6)))],
        "Umbrella": [("shaft", box((3, 3, 90))), ("canopy", moved(box((100, 100, 6)), (0, 0, 90)))],
        "lamp": [("lamp", box((10, 10, 20)))],
    }[name]
    surfaces = [(name, colour)]
    nodes = [(part, geometry, 0, (0, 0, 0), []) for part, geometry in parts]
    if name == "lamp":
        surfaces.append(("lens", WHITE, None, LAMP_LENS))
        nodes.append(("lens", moved(box((2, 8, 8)), (5, 0, 6)), 1, (0, 0, 0), []))
    return model(surfaces, nodes)


def spot_picture():
    """The lamp's projected light: bright in the middle, dark at the cone's edge."""
    def pixel(x, y):
        r = SPOT_SIZE / 2
        d = math.hypot((x + 0.5 - r) / r, (y + 0.5 - r) / r)
        v = int(round(255 * max(0.0, 1.0 - d) ** 0.5))
        return bytes((v, v, v, 255))
    return png_rgba(SPOT_SIZE, SPOT_SIZE, pixel)


def add_items():
    for name in ITEM_COLOURS:
        MODELS[f"Models/Items/{name}.model"] = lambda name=name: item(name)
    for name, colour in SUNGLASS_COLOURS.items():
        MODELS[f"Models/Sunglasses/{name}.model"] = lambda colour=colour: model(
            [("glasses", colour)], [("glasses", moved(box(SUNGLASS_SIZE), (0, 0, -SUNGLASS_SIZE[2] / 2)), 0,
                                     (0, 0, 0), [])])
    MODELS["Textures/spot_001.png"] = spot_picture


add_items()

def as_bytes(written):
    return written if isinstance(written, bytes) else written.encode("utf-8")


def main(args):
    check = "--check" in args
    folders = [a for a in args if a != "--check"]
    data_dir = folders[0] if folders else os.path.join(os.path.dirname(__file__), "..", "data")
    files = {name: as_bytes(make()) for name, make in MODELS.items()}
    return write_or_check(files, data_dir, "tools/make_models.py", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
