#version 330 core
// Texture-space brush pass: each vertex is placed at its texture coordinate (the target is the
// object's own texture) and also carried to where the painter's camera sees it, so the
// fragment can tell whether it lies under the brush and is the surface visible there.
#pragma hideout ztest off
#pragma hideout cull off
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;

uniform mat4 _MVMatrix;  // object to painter view
uniform mat4 _PMatrix;   // painter projection

out vec2 v_UV;
out vec4 v_Clip;
out float v_ViewDepth;

void main() {
    vec4 view = _MVMatrix * vec4(a_Position, 1.0);
    v_Clip = _PMatrix * view;
    v_ViewDepth = view.z;
    v_UV = a_UV;
    gl_Position = vec4(a_UV * 2.0 - 1.0, 0.0, 1.0);
}
