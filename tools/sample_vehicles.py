"""The sizes of the sample vehicles, shared by the model and the prefab generators so that the
prefabs' wheels, doors and cameras sit on the models' bodies. World units (centimetres), the
game's frame: x forward, y left, z up, the origin on the ground below the body's centre."""

# name: body length, width, height, ground clearance, wheel model, axle offset from the centre
BODIES = {
    "CityBus": (1200, 255, 300, 35, "BusWheel", 330),
    "ArticulatedBus": (1100, 255, 300, 35, "BusWheel", 280),
    "ArticulatedBus_Trailer": (700, 255, 300, 35, "BusWheel", 150),
    "TrolleyBus": (1200, 255, 300, 35, "BusWheel", 330),
    "Sedan": (450, 180, 110, 25, "CarWheel", 135),
    "Pickup": (520, 195, 150, 30, "CarWheel", 165),
    "StreetCar": (1500, 240, 320, 45, "StreetCarAxle", 550),
    "CableCar_California": (850, 240, 280, 40, "CableCarAxle", 250),
}

# name: radius, width
WHEELS = {
    "BusWheel": (52, 30),
    "CarWheel": (32, 20),
    "StreetCarAxle": (34, 150),
    "CableCarAxle": (25, 150),
}

# The road vehicles: their bodies are physics bodies, each with a collision node.
ROAD_VEHICLES = ["CityBus", "ArticulatedBus", "ArticulatedBus_Trailer", "TrolleyBus", "Sedan", "Pickup"]

# The gap between the articulated bus's front section and its trailer, where the collar sits.
TRAILER_GAP = 60


def body_model(name):
    return f"Models/Vehicles/{name}/{name}.model"


def wheel_model(name):
    return f"Models/Vehicles/Wheels/{name}.model"


# The floor characters stand on inside a passenger vehicle (its "floor" node): a thin box under the
# body's floor, a little inside its walls, its top at the model's origin.
FLOOR_VEHICLES = ["CityBus", "ArticulatedBus", "ArticulatedBus_Trailer", "TrolleyBus", "StreetCar",
                  "CableCar_California"]
FLOOR_THICKNESS = 2


def floor_model(name):
    return f"Models/Vehicles/{name}/floor.model"


def floor_size(name):
    length, width = BODIES[name][:2]
    return length - 20, width - 10, FLOOR_THICKNESS

# The passenger doors: two leaves swinging outwards on hinges at the opening's edges; the opening
# is this wide and a share of the body's height.
DOOR_WIDTH = 110
DOOR_THICKNESS = 4
DOOR_HEIGHT_SHARE = 0.75
DOOR_OPEN_SECONDS = 1.5
# The vehicles whose prefabs have doors.
DOOR_VEHICLES = ["CityBus", "ArticulatedBus", "ArticulatedBus_Trailer", "TrolleyBus", "StreetCar",
                 "CableCar_California"]
# The middle of a bus's or streetcar's front door lies this far behind its body's front. A bus's
# collision node leaves that doorway open, so that a character walks in while the door is open
# and the door's own box keeps him out while it is shut.
FRONT_DOOR_SETBACK = 70
FRONT_DOOR_BUSES = ["CityBus", "ArticulatedBus", "TrolleyBus"]


# The destination displays of the buses, each a surface of its own on the body: its name, width and
# height (width / height is the ratio its definition gives the display). The front one sits above
# the windscreen, the side one above the windows on the door side behind the front door, the back
# one high on the rear.
MATRIX_DISPLAYS = {"matrix_front": (192, 32), "matrix_side": (150, 30), "matrix_back": (60, 40)}
MATRIX_BUSES = FRONT_DOOR_BUSES

# The cab's devices with a screen, each a node of its own whose model's surface "screen" shows the
# device's picture, with a small lamp just behind it that lights the driver's side. The driver's
# display on a bus's dashboard has the 188 x 148 picture's shape, the IBIS device of buses and
# streetcars the 1024 x 512 of its screen.
SCREEN_SURFACE = "screen"
DRIVER_DISPLAY_NODE = "driverDisplay"
DRIVER_DISPLAY_SIZE = (2, 19, 15)
IBIS_NODE = "ibis"
IBIS_SIZE = (2, 24, 12)


def driver_display_model():
    return "Models/Vehicles/DriverDisplay/DriverDisplay.model"


def ibis_model():
    return "Models/Vehicles/IBIS/IBIS.model"


SCREEN_DEVICES = {driver_display_model(): DRIVER_DISPLAY_SIZE, ibis_model(): IBIS_SIZE}


def door_height(name):
    return BODIES[name][2] * DOOR_HEIGHT_SHARE


def door_model(name):
    return f"Models/Vehicles/Doors/Door{door_height(name):g}.model"

# How the road vehicles drive: the values of their definition files that the driving program
# (tools/driving) measures, by element and attribute. Torques are newton metres per wheel (the
# torque curve's values are shared among the tires twice over, as the engine step does), brake
# values newton metres on each braking wheel (every tire's maxBrakeForce is 1), springs newtons
# per metre and dampers newton seconds per metre at the wheel's centre, before the wheel's
# (radius + travel) / travel; a springBias of 0 lets the spring push over the whole travel. The
# centre of mass is where such a vehicle carries it, in the body's frame (its origin on the road
# below the body's middle, the body standing some 6 to 12 cm higher on its springs): a rear-engined
# city bus about a metre up and behind the middle, a pickup and a saloon lower and towards their
# engines. Rolling resistance is of the load on the wheels, the frontal area square metres.
def tire_tuning(travel, spring, damper, inverse_mass, grip, side_grip):
    return {
        "inverseMass": inverse_mass, "suspension": travel, "springRestitution": spring,
        "springDamping": damper, "springBias": 0, "maxBrakeForce": 1,
        "longitudalForceExtremumSlip": 0.1, "longitudalForceExtremumValue": 1,
        "longitudalForceAsymptoteSlip": 0.8, "longitudalForceAsymptoteValue": 0.7,
        "longitudalForceStiffnessFactor": grip,
        "lateralForceExtremumSlip": 0.12, "lateralForceExtremumValue": 1,
        "lateralForceAsymptoteSlip": 0.6, "lateralForceAsymptoteValue": 0.75,
        "lateralForceStiffnessFactor": side_grip,
    }


BUS_TIRE = tire_tuning(15, 76000, 5100, 0.02, 0.85, 0.8)
CAR_TIRE = tire_tuning(18, 20600, 1400, 0.07, 1.0, 0.95)
BUS_BRAKE = {"maxBrake": 15000, "maxHandBrake": 15000, "retarderBrake": 2500}
BUS_STEERING = {"maxSteerAngle": 50}
BUS_ENGINE = {
    "general": {"acceleration": 1.5, "maxTorque": 5000},
    "gears": {"forwardGears": "3.4,2.35,1.65,1.0"},
    "motor": {"minRpmToGearDown": "900,900,900,900", "maxRpmToGearUp": "1900,1900,1900,1900",
              "minRpm": 600, "maxRpm": 2300, "differentialRatio": 4.7,
              "torqueCurve1": "1200,4000", "torqueCurve2": "2300,3600"},
}


def resistance(rolling, drag, area):
    return {"rollingResistance": rolling, "dragCoefficient": drag, "frontalArea": area}


BUS_RESISTANCE = resistance(0.01, 0.7, 7.5)


def bus(mass, max_speed, centre="-90,0,95", air=BUS_RESISTANCE):
    tuning = {"tire": BUS_TIRE, "brake": BUS_BRAKE, "steering": BUS_STEERING,
              "mass": {"mass": mass, "massCenterOffset": centre}, "resistance": air, **BUS_ENGINE}
    tuning["general"] = {**BUS_ENGINE["general"], "maxSpeed": max_speed}
    return tuning


CITY_BUS = bus(12500, 80)
# The traction gear rides on the roof, and the poles and their gear catch the wind.
TROLLEY_BUS = bus(13000, 65, "-90,0,105", resistance(0.01, 0.75, 7.8))
PICKUP = {
    "tire": CAR_TIRE,
    "general": {"maxSpeed": 160, "acceleration": 1.5, "maxTorque": 600},
    "gears": {"forwardGears": "3.8,2.2,1.5,1.1,0.85"},
    "motor": {"minRpmToGearDown": "1800,1800,1800,1800,1800",
              "maxRpmToGearUp": "5000,5000,5000,5000,5000", "minRpm": 800, "maxRpm": 5500,
              "differentialRatio": 3.7, "torqueCurve1": "2000,640", "torqueCurve2": "5000,520"},
    "brake": {"maxBrake": 1800, "maxHandBrake": 1800, "retarderBrake": 0},
    "steering": {"maxSteerAngle": 42},
    "mass": {"mass": 2100, "massCenterOffset": "25,0,63"},
    "resistance": resistance(0.012, 0.45, 3.0),
}

# The AI's buses, trolley buses and trucks are the player's kinds: the same figures, and the AI
# drives its motor torque up to maxTorque on each driven wheel.
TUNING = {
    "Vehicles/Cars/CityBus.xml": CITY_BUS,
    "Vehicles/Cars/TrolleyBus.xml": TROLLEY_BUS,
    # A pusher: the engine rides behind the joint, so the front section's weight sits between its
    # axles; the rear section shelters behind it.
    "Vehicles/Cars/ArticulatedBus.xml": {**bus(12500, 75, "0,0,95"), "articulated": {"massCenterOffset": "0,0,95"}},
    "Vehicles/Cars/ArticulatedBus_Trailer.xml": {
        "tire": BUS_TIRE, "mass": {"mass": 6500, "massCenterOffset": "0,0,95"},
        "resistance": resistance(0.01, 0.1, 7.5),
    },
    "Vehicles/Cars/Pickup.xml": PICKUP,
    "AI_Vehicles/Buses/CityBus.xml": CITY_BUS,
    "AI_Vehicles/TrolleyBuses/TrolleyBus.xml": TROLLEY_BUS,
    "AI_Vehicles/Trucks/Pickup.xml": PICKUP,
    # The AI drives its motor torque up to maxTorque on each driven wheel.
    "AI_Vehicles/Cars/Sedan.xml": {
        "tire": CAR_TIRE,
        "general": {"maxTorque": 250},
        "brake": {"maxBrake": 800, "maxHandBrake": 1000},
        "mass": {"mass": 1300, "massCenterOffset": "25,0,43"},
        "resistance": resistance(0.011, 0.32, 2.2),
    },
}


def format_value(value):
    if isinstance(value, float):
        return f"{value:g}"
    return str(value)


def tuned(text, tuning):
    """The definition text with the tuned attributes of every element of each tag that has them."""
    import re

    def retune(match, attributes):
        element = match.group(0)
        for name, value in attributes.items():
            element = re.sub(rf'(\s{name}=")[^"]*(")', lambda m: m.group(1) + format_value(value) + m.group(2),
                             element)
        return element

    for tag, attributes in tuning.items():
        text = re.sub(rf"<{tag}\s[^>]*>", lambda m, a=attributes: retune(m, a), text)
    return text


def main(args):
    import os
    from generated_files import run

    prefabs = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Prefabs")
    files = {}
    for name, tuning in TUNING.items():
        with open(os.path.join(prefabs, name), encoding="utf-8") as f:
            files["Prefabs/" + name] = tuned(f.read(), tuning).encode("utf-8")
    return run(files, "tools/sample_vehicles.py", args)


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv[1:]))
