#version 330 core
// The seeker's view fan: a flat run-time mesh in world space with disc texture coordinates
// (centre at 0.5, 0.5; the rim on the circle of radius 0.5), drawn see-through over the floor.
#pragma hideout queue 3000
#pragma hideout blend alpha
#pragma hideout zwrite off
#pragma hideout cull off
#pragma hideout tag RenderType Transparent
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;

out vec2 v_UV;

void main() {
    gl_Position = u_Projection * (u_View * (u_Model * vec4(a_Position, 1.0)));
    v_UV = a_UV;
}
